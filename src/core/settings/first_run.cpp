/*
 * Decides at start-up whether the program may go on. An unaccepted data block leads through reset,
 * defaults and the licence dialog, in that order; the outcome, the block and the language travel
 * together in DataBlockStartUp.
 */
#include "core/settings/first_run.h"

#include "core/settings/data_block_store.h"
#include "core/settings/load_settings.h"
#include "core/settings/settings_table.h"

#include <utility>

namespace bvlc {

bool firstRunNeeded(const DataBlock& block) {
    return !block.licenceAccepted;
}

DataBlock markLicenceAccepted(DataBlock block) {
    block.licenceAccepted = true;
    // A failed store was logged; this start goes on accepted, and the next one asks again.
    return writeDataBlock(block).value_or(block);
}

std::optional<InterfaceLanguage> showLicenseAgreement(InterfaceLanguage preselected,
                                                      const LicenseAgreementDialog& dialog) {
    // Calling an empty std::function throws, so a missing dialog is treated as a refusal.
    const std::optional<InterfaceLanguage> chosen = dialog ? dialog(preselected) : std::nullopt;
    if (chosen) {
        writeSetting(setting::LanguageId, languageIdOf(*chosen));
    }
    return chosen;
}

DataBlockStartUp runFirstRunFlow(DataBlock block, const LicenseAgreementDialog& dialog) {
    DataBlockStartUp startUp{StartUpDecision::Continue, block, std::nullopt};
    if (!firstRunNeeded(startUp.block)) {
        return startUp;
    }
    resetSettings();
    // Must precede the dialog, which preselects the language decided here.
    startUp.language = loadSettings();
    const std::optional<InterfaceLanguage> chosen = showLicenseAgreement(*startUp.language, dialog);
    if (!chosen) {
        // The block goes back still unaccepted; the language stays the preselected one.
        startUp.decision = StartUpDecision::Quit;
        return startUp;
    }
    startUp.language = chosen;
    // Acceptance is recorded only once a language was chosen.
    startUp.block = markLicenceAccepted(startUp.block);
    return startUp;
}

DataBlockStartUp loadDataBlock(const LicenseAgreementDialog& dialog) {
    return runFirstRunFlow(loadStoredDataBlock(), dialog);
}

} // namespace bvlc
