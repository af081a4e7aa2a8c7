#pragma once

#include <cstdint>
#include <string_view>

namespace bvlc {

// Writes the defaults of missing settings under the Settings key and decides the interface
// language: "FollowDarkMode" true, "CheckTimeout" 10, "LanguageID" from the stored value (7 German,
// anything else English; the stored number is kept) or, when missing, from the UI language
// ("DE" German, else English) and then stored, "InstallDate" today's day number. Values present
// are left alone. Sets `CurrentLanguage` to 7 or 9 and changes nothing else.
void LoadSettings(std::int32_t& CurrentLanguage);

// The same with today's day number and the UI language code given, for tests.
void LoadSettings(std::int32_t& CurrentLanguage, std::int32_t todayDayNumber,
                  std::string_view uiLanguageCode);

} // namespace bvlc
