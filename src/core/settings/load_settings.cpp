/*
 * Fills in missing settings and settles the interface language. The overload without arguments
 * supplies today's day number and the UI language code to the one that does the work.
 */
#include "core/settings/load_settings.h"

#include "core/platform/ui_language.h"
#include "core/settings/settings_table.h"
#include "core/settings/tdatetime.h"

namespace bvlc {

namespace {

template <typename Setting> void storeDefaultWhenMissing(const Setting& setting) {
    // Checking first keeps a value the user has already chosen.
    if (!isSettingStored(setting))
        writeSetting(setting, setting.defaultValue);
}

} // namespace

InterfaceLanguage loadSettings() {
    return loadSettings(todayDayNumber(), getUiLanguageCode());
}

// A value stored in another form counts as missing, so its default replaces it.
InterfaceLanguage loadSettings(std::int32_t todayDayNumber, std::string_view uiLanguageCode) {
    storeDefaultWhenMissing(setting::FollowDarkMode);
    storeDefaultWhenMissing(setting::CheckTimeout);
    storeDefaultWhenMissing(setting::CheckJobs);
    storeDefaultWhenMissing(setting::CheckPerHost);
    InterfaceLanguage language = InterfaceLanguage::English;
    if (isSettingStored(setting::LanguageId)) {
        language = interfaceLanguageFromId(readSetting(setting::LanguageId));
    } else {
        // With "FR" this gives English and stores 9, so later calls take the branch above whatever
        // the UI language is by then.
        language = interfaceLanguageFromCode(uiLanguageCode);
        writeSetting(setting::LanguageId, languageIdOf(language));
    }
    if (!isSettingStored(setting::InstallDate))
        writeSetting(setting::InstallDate, todayDayNumber);
    return language;
}

} // namespace bvlc
