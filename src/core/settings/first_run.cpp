#include "core/settings/first_run.h"

#include "core/settings/data_block_store.h"
#include "core/settings/load_settings.h"
#include "core/settings/settings_table.h"

namespace bvlc {

bool FirstRunNeeded(const TbvLCDataBlock& block) {
    return !block.licenceAccepted;
}

void MarkLicenceAccepted(TbvLCDataBlock& block) {
    block.licenceAccepted = true;
    WriteDataBlock(block);
}

bool ShowLicenseAgreement(TInterfaceLanguage& language, const TLicenseAgreementDialog& dialog) {
    TInterfaceLanguage chosen = language;
    if (!dialog || !dialog(chosen)) {
        return false;
    }
    language = chosen;
    WriteSetting(setting::LanguageId, LanguageIdOf(language));
    return true;
}

TStartUpDecision RunFirstRunFlow(TbvLCDataBlock& block, TInterfaceLanguage& language,
                                 const TLicenseAgreementDialog& dialog) {
    if (!FirstRunNeeded(block)) {
        return TStartUpDecision::Continue;
    }
    ResetSettings();
    LoadSettings(language);
    if (!ShowLicenseAgreement(language, dialog)) {
        return TStartUpDecision::Quit;
    }
    MarkLicenceAccepted(block);
    return TStartUpDecision::Continue;
}

TStartUpDecision LoadDataBlock(TbvLCDataBlock& block, TInterfaceLanguage& language,
                               const TLicenseAgreementDialog& dialog) {
    LoadStoredDataBlock(block);
    return RunFirstRunFlow(block, language, dialog);
}

} // namespace bvlc
