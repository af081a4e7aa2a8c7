#pragma once

#include "core/settings/data_block.h"
#include "core/settings/interface_language.h"

#include <cstdint>
#include <functional>

// Start-up's data block step with the first-run flow. The window supplies only the licence dialog;
// reading, resetting, the settings defaults and storing all happen here.
namespace bvlc {

// Shows the licence agreement modally with `language` preselected. True when
// accepted, `language` then holding the one chosen; declining or closing gives false. Stores nothing.
using TLicenseAgreementDialog = std::function<bool(TInterfaceLanguage& language)>;

enum class TStartUpDecision {
    Continue,
    // The licence agreement was declined or closed: end the program with status 0, show no window.
    Quit,
};

// The licence agreement has not been accepted (or "Data" was unreadable).
bool FirstRunNeeded(const TbvLCDataBlock& block);

// Records the acceptance in the block and stores it.
void MarkLicenceAccepted(TbvLCDataBlock& block);

// Runs the dialog with `language` preselected. Accepted: `language` becomes the choice
// (German or English) and is stored as "LanguageID". Declined or no dialog: nothing changes.
bool ShowLicenseAgreement(TInterfaceLanguage& language, const TLicenseAgreementDialog& dialog);

// When FirstRunNeeded: ResetSettings, LoadSettings, ShowLicenseAgreement; accepted →
// MarkLicenceAccepted and Continue, otherwise Quit. Without a first run: Continue, nothing done.
TStartUpDecision RunFirstRunFlow(TbvLCDataBlock& block, TInterfaceLanguage& language,
                                 const TLicenseAgreementDialog& dialog);

// The whole step: LoadStoredDataBlock, then RunFirstRunFlow.
TStartUpDecision LoadDataBlock(TbvLCDataBlock& block, TInterfaceLanguage& language,
                               const TLicenseAgreementDialog& dialog);

} // namespace bvlc
