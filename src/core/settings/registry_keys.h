#pragma once

#include <string_view>

namespace bvlc::reg {

inline constexpr std::string_view SettingsKey = "\\Software\\Brantevo\\BvLinkChecker1\\Settings";
inline constexpr std::string_view LastKey = "\\Software\\Brantevo\\BvLinkChecker1\\Last";
inline constexpr std::string_view PositionsKey = "\\Software\\Brantevo\\BvLinkChecker1\\Positions";

// The values under LastKey: what the program noted about its own runs, not the user's settings.
namespace last {
inline constexpr std::string_view AppDataPath = "AppDataPath";             // the data folder, as prepared
inline constexpr std::string_view ForceDirectories = "ForceDirectories";   // whether it had to be made
inline constexpr std::string_view UpdateCheck = "UpdateCheck";             // day of the last update download
inline constexpr std::string_view UpdateInfo = "UpdateInfo";               // when the announcement was shown
inline constexpr std::string_view UpdateInfoVersion = "UpdateInfoVersion"; // the release it announced
} // namespace last

} // namespace bvlc::reg
