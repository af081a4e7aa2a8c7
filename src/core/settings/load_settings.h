#pragma once

#include "core/settings/interface_language.h"

#include <cstdint>
#include <string_view>

namespace bvlc {

// Writes the defaults of missing settings under the Settings key and decides the interface
// language: "FollowDarkMode", "CheckTimeout", "CheckJobs" and "CheckPerHost" get their table
// defaults; "LanguageID" decides the language (7 German, anything else English; the stored number is
// kept) or, when missing, the UI language does ("DE" German, else English) and is then stored;
// "InstallDate" becomes today's day number. Values present are left alone. Returns the language.
InterfaceLanguage loadSettings();

// The same with today's day number and the UI language code given, for tests.
InterfaceLanguage loadSettings(std::int32_t todayDayNumber, std::string_view uiLanguageCode);

} // namespace bvlc
