#include "core/settings/load_settings.h"

#include "core/platform/ui_language.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "core/settings/tdatetime.h"

namespace bvlc {

namespace {

constexpr std::int32_t DefaultCheckTimeoutSeconds = 10;
// Windows primary language ids, as "LanguageID" stores them.
constexpr std::int32_t GermanLanguageId = 7;
constexpr std::int32_t EnglishLanguageId = 9;

std::int32_t LanguageFromStoredId(std::int32_t storedId) {
    return storedId == GermanLanguageId ? GermanLanguageId : EnglishLanguageId;
}

std::int32_t LanguageFromUICode(std::string_view code) {
    return code == "DE" ? GermanLanguageId : EnglishLanguageId;
}

} // namespace

void LoadSettings(std::int32_t& CurrentLanguage) {
    LoadSettings(CurrentLanguage, TodayDayNumber(), GetUILanguageCode());
}

// A value stored in another form counts as missing, so its default replaces it.
void LoadSettings(std::int32_t& CurrentLanguage, std::int32_t todayDayNumber,
                  std::string_view uiLanguageCode) {
    using reg::SettingsKey;
    if (!RegReadDword(SettingsKey, "FollowDarkMode")) {
        RegWriteBool(SettingsKey, "FollowDarkMode", true);
    }
    if (!RegReadDword(SettingsKey, "CheckTimeout")) {
        RegWriteInteger(SettingsKey, "CheckTimeout", DefaultCheckTimeoutSeconds);
    }
    if (const auto storedId = RegReadDword(SettingsKey, "LanguageID")) {
        CurrentLanguage = LanguageFromStoredId(*storedId);
    } else {
        CurrentLanguage = LanguageFromUICode(uiLanguageCode);
        RegWriteInteger(SettingsKey, "LanguageID", CurrentLanguage);
    }
    if (!RegReadDword(SettingsKey, "InstallDate")) {
        RegWriteInteger(SettingsKey, "InstallDate", todayDayNumber);
    }
}

} // namespace bvlc
