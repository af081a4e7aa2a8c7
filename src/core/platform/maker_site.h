#pragma once

#include <string_view>

// The maker's web site; the query tag tells the site which program sent the visitor.
namespace bvlc {

inline constexpr std::string_view MakerHost = "www.brantevo.com";
inline constexpr std::string_view MakerHomePageGerman = "https://www.brantevo.com/?BLC";
inline constexpr std::string_view MakerHomePageEnglish = "https://www.brantevo.com/eng/index.html?BLC";

} // namespace bvlc
