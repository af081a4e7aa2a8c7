#pragma once

#include "core/settings/data_block.h"
#include "core/settings/interface_language.h"

#include <cstdint>
#include <functional>
#include <optional>

// Start-up's data block step with the first-run flow. The window supplies only the licence dialog;
// reading, resetting, the settings defaults and storing all happen here.
namespace bvlc {

// Shows the licence agreement modally with `preselected` chosen. Accepted: the language chosen;
// declining or closing gives nothing. Stores nothing.
using TLicenseAgreementDialog =
    std::function<std::optional<TInterfaceLanguage>(TInterfaceLanguage preselected)>;

enum class TStartUpDecision {
    Continue,
    // The licence agreement was declined or closed: end the program with status 0, show no window.
    Quit,
};

// The licence agreement has not been accepted (or "Data" was unreadable).
bool FirstRunNeeded(const TbvLCDataBlock& block);

// Records the acceptance in the block and stores it.
void MarkLicenceAccepted(TbvLCDataBlock& block);

// Runs the dialog with `preselected` chosen. Accepted: the choice (German or English), stored as
// "LanguageID". Declined or no dialog: nothing, and nothing stored.
std::optional<TInterfaceLanguage> ShowLicenseAgreement(TInterfaceLanguage preselected,
                                                       const TLicenseAgreementDialog& dialog);

// What start-up's data block step leaves.
struct DataBlockStartUp {
    TStartUpDecision decision = TStartUpDecision::Continue;
    TbvLCDataBlock block;
    std::optional<TInterfaceLanguage> language; // set when the first-run flow decided it
};

// When FirstRunNeeded: ResetSettings, LoadSettings, ShowLicenseAgreement; accepted →
// MarkLicenceAccepted and Continue, otherwise Quit. Without a first run: Continue, nothing done.
DataBlockStartUp RunFirstRunFlow(TbvLCDataBlock block, const TLicenseAgreementDialog& dialog);

// The whole step: LoadStoredDataBlock, then RunFirstRunFlow.
DataBlockStartUp LoadDataBlock(const TLicenseAgreementDialog& dialog);

} // namespace bvlc
