#pragma once

#include <span>
#include <string_view>

// The open-source components this program is built from, for the About dialog.
namespace bvlc {

struct Credit {
    std::string_view name;
    std::string_view licenseName;
    std::string_view licenseUrl;
    std::string_view sourceUrl;
};

std::span<const Credit> openSourceCredits();

// The source address as shown: host and path without the scheme.
std::string_view shownSourceAddress(const Credit& credit);

} // namespace bvlc
