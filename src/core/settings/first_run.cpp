#include "core/settings/first_run.h"

#include "core/settings/data_block_store.h"
#include "core/settings/load_settings.h"
#include "core/settings/settings_table.h"

#include <utility>

namespace bvlc {

bool FirstRunNeeded(const TbvLCDataBlock& block) {
    return !block.licenceAccepted;
}

void MarkLicenceAccepted(TbvLCDataBlock& block) {
    block.licenceAccepted = true;
    WriteDataBlock(block);
}

std::optional<TInterfaceLanguage> ShowLicenseAgreement(TInterfaceLanguage preselected,
                                                       const TLicenseAgreementDialog& dialog) {
    const std::optional<TInterfaceLanguage> chosen = dialog ? dialog(preselected) : std::nullopt;
    if (chosen) {
        WriteSetting(setting::LanguageId, LanguageIdOf(*chosen));
    }
    return chosen;
}

DataBlockStartUp RunFirstRunFlow(TbvLCDataBlock block, const TLicenseAgreementDialog& dialog) {
    DataBlockStartUp startUp{TStartUpDecision::Continue, std::move(block), std::nullopt};
    if (!FirstRunNeeded(startUp.block)) {
        return startUp;
    }
    ResetSettings();
    startUp.language = LoadSettings();
    const std::optional<TInterfaceLanguage> chosen = ShowLicenseAgreement(*startUp.language, dialog);
    if (!chosen) {
        startUp.decision = TStartUpDecision::Quit;
        return startUp;
    }
    startUp.language = chosen;
    MarkLicenceAccepted(startUp.block);
    return startUp;
}

DataBlockStartUp LoadDataBlock(const TLicenseAgreementDialog& dialog) {
    return RunFirstRunFlow(LoadStoredDataBlock(), dialog);
}

} // namespace bvlc
