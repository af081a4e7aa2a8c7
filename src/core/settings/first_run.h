#pragma once

#include "core/settings/data_block.h"

#include <functional>

// Start-up's data block step with the first-run flow. The window supplies the two parts that are
// its own; everything else (reading, resetting, storing) happens here.
namespace bvlc {

struct TFirstRunHooks {
    // Writes the defaults of missing settings (the main window's LoadSettings).
    std::function<void()> loadSettings;
    // Shows the licence agreement modally; true when accepted. On acceptance it stores the chosen
    // "LanguageID" itself. Missing counts as declined.
    std::function<bool()> showLicenseAgreement;
};

enum class TStartUpDecision {
    Continue,
    // The licence agreement was declined or closed: end the program with status 0, show no window.
    Quit,
};

// The licence agreement has not been accepted (or "Data" was unreadable).
bool FirstRunNeeded(const TbvLCDataBlock& block);

// Records the acceptance in the block and stores it.
void MarkLicenceAccepted(TbvLCDataBlock& block);

// When FirstRunNeeded: ResetSettings, loadSettings, the agreement; accepted → MarkLicenceAccepted.
TStartUpDecision RunFirstRunFlow(TbvLCDataBlock& block, const TFirstRunHooks& hooks);

// The whole step: LoadStoredDataBlock, then RunFirstRunFlow.
TStartUpDecision LoadDataBlock(TbvLCDataBlock& block, const TFirstRunHooks& hooks);

} // namespace bvlc
