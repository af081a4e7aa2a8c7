#pragma once

#include <string_view>

// The maker's web site; the query tag tells the site which program sent the visitor.
namespace bvlc {

inline constexpr std::string_view MakerHost = "www.brantevo.de";
inline constexpr std::string_view MakerHomePageGerman = "https://www.brantevo.de/?BLC";
inline constexpr std::string_view MakerHomePageEnglish = "https://www.brantevo.de/eng/index.html?BLC";

} // namespace bvlc
