#include "core/settings/first_run.h"

#include "core/settings/data_block_store.h"
#include "core/settings/load_settings.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

namespace bvlc {
namespace {

// Windows primary language identifiers, as "LanguageID" stores them.
constexpr std::int32_t GermanLanguageId = 7;
constexpr std::int32_t EnglishLanguageId = 9;

} // namespace

bool FirstRunNeeded(const TbvLCDataBlock& block) {
    return !block.Bool1;
}

void MarkLicenceAccepted(TbvLCDataBlock& block) {
    block.Bool1 = true;
    WriteDataBlock(block);
}

bool ShowLicenseAgreement(std::int32_t& CurrentLanguage, const TLicenseAgreementDialog& dialog) {
    std::int32_t chosen = CurrentLanguage;
    if (!dialog || !dialog(chosen)) {
        return false;
    }
    CurrentLanguage = chosen == GermanLanguageId ? GermanLanguageId : EnglishLanguageId;
    RegWriteInteger(reg::SettingsKey, "LanguageID", CurrentLanguage);
    return true;
}

TStartUpDecision RunFirstRunFlow(TbvLCDataBlock& block, std::int32_t& CurrentLanguage,
                                 const TLicenseAgreementDialog& dialog) {
    if (!FirstRunNeeded(block)) {
        return TStartUpDecision::Continue;
    }
    ResetSettings();
    LoadSettings(CurrentLanguage);
    if (!ShowLicenseAgreement(CurrentLanguage, dialog)) {
        return TStartUpDecision::Quit;
    }
    MarkLicenceAccepted(block);
    return TStartUpDecision::Continue;
}

TStartUpDecision LoadDataBlock(TbvLCDataBlock& block, std::int32_t& CurrentLanguage,
                               const TLicenseAgreementDialog& dialog) {
    LoadStoredDataBlock(block);
    return RunFirstRunFlow(block, CurrentLanguage, dialog);
}

} // namespace bvlc
