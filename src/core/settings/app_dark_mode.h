#pragma once

#include <optional>
#include <string_view>

// The system's app colour mode as our own hive records it.
namespace bvlc {

inline constexpr std::string_view PersonalizeKey =
    "\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// True for dark, false for light, empty when the hive holds no "AppsUseLightTheme" value
// (the caller then asks the desktop).
std::optional<bool> readHiveAppDarkMode();

} // namespace bvlc
