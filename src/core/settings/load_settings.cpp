#include "core/settings/load_settings.h"

#include "core/platform/ui_language.h"
#include "core/settings/settings_table.h"
#include "core/settings/tdatetime.h"

namespace bvlc {

namespace {

template <typename Setting> void StoreDefaultWhenMissing(const Setting& setting) {
    if (!IsSettingStored(setting))
        WriteSetting(setting, setting.defaultValue);
}

} // namespace

TInterfaceLanguage LoadSettings() {
    return LoadSettings(TodayDayNumber(), GetUILanguageCode());
}

// A value stored in another form counts as missing, so its default replaces it.
TInterfaceLanguage LoadSettings(std::int32_t todayDayNumber, std::string_view uiLanguageCode) {
    StoreDefaultWhenMissing(setting::FollowDarkMode);
    StoreDefaultWhenMissing(setting::CheckTimeout);
    StoreDefaultWhenMissing(setting::CheckJobs);
    StoreDefaultWhenMissing(setting::CheckPerHost);
    TInterfaceLanguage language = TInterfaceLanguage::English;
    if (IsSettingStored(setting::LanguageId)) {
        language = InterfaceLanguageFromId(ReadSetting(setting::LanguageId));
    } else {
        language = InterfaceLanguageFromCode(uiLanguageCode);
        WriteSetting(setting::LanguageId, LanguageIdOf(language));
    }
    if (!IsSettingStored(setting::InstallDate))
        WriteSetting(setting::InstallDate, todayDayNumber);
    return language;
}

} // namespace bvlc
