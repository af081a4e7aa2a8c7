#pragma once

#include <string_view>

namespace bvlc::reg {

inline constexpr std::string_view SettingsKey = "\\Software\\Brantevo\\BvLinkChecker1\\Settings";
inline constexpr std::string_view LastKey = "\\Software\\Brantevo\\BvLinkChecker1\\Last";
inline constexpr std::string_view PositionsKey = "\\Software\\Brantevo\\BvLinkChecker1\\Positions";

} // namespace bvlc::reg
