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
using LicenseAgreementDialog = std::function<std::optional<InterfaceLanguage>(InterfaceLanguage preselected)>;

enum class StartUpDecision {
    Continue,
    // The licence agreement was declined or closed: end the program with status 0, show no window.
    Quit,
};

// The licence agreement has not been accepted (or "Data" was unreadable).
bool firstRunNeeded(const DataBlock& block);

// `block` with the acceptance recorded, stored.
DataBlock markLicenceAccepted(DataBlock block);

// Runs the dialog with `preselected` chosen. Accepted: the choice (German or English), stored as
// "LanguageID". Declined or no dialog: nothing, and nothing stored.
std::optional<InterfaceLanguage> showLicenseAgreement(InterfaceLanguage preselected,
                                                      const LicenseAgreementDialog& dialog);

// What start-up's data block step leaves.
struct DataBlockStartUp {
    StartUpDecision decision = StartUpDecision::Continue;
    DataBlock block;
    std::optional<InterfaceLanguage> language; // set when the first-run flow decided it
};

// When firstRunNeeded: resetSettings, loadSettings, showLicenseAgreement; accepted →
// markLicenceAccepted and Continue, otherwise Quit. Without a first run: Continue, nothing done.
DataBlockStartUp runFirstRunFlow(DataBlock block, const LicenseAgreementDialog& dialog);

// The whole step: loadStoredDataBlock, then runFirstRunFlow.
DataBlockStartUp loadDataBlock(const LicenseAgreementDialog& dialog);

} // namespace bvlc
