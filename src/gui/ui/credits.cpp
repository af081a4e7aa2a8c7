/*
 * Lists the open-source components with their licences and addresses in a constant table, and
 * shortens a source address for display. openSourceCredits returns a span over that table, which
 * exists for the whole run, so a caller may keep the span. The entries are views of string
 * literals and own no memory.
 */
#include "gui/ui/credits.h"

#include <array>

namespace bvlc {

namespace {

// Every library the program links, directly or as the logger's formatting back end.
constexpr std::array Credits{
    Credit{"Qt", "LGPL 3.0", "https://www.gnu.org/licenses/lgpl-3.0.html",
           "https://code.qt.io/cgit/qt/qtbase.git"},
    Credit{"libcurl", "curl License", "https://curl.se/docs/copyright.html", "https://github.com/curl/curl"},
    Credit{"zlib", "zlib License", "https://zlib.net/zlib_license.html", "https://github.com/madler/zlib"},
    Credit{"OpenSSL", "Apache 2.0", "https://www.openssl.org/source/license.html",
           "https://github.com/openssl/openssl"},
    Credit{"spdlog", "MIT", "https://github.com/gabime/spdlog/blob/v1.x/LICENSE",
           "https://github.com/gabime/spdlog"},
    Credit{"fmt", "MIT", "https://github.com/fmtlib/fmt/blob/master/LICENSE",
           "https://github.com/fmtlib/fmt"},
    Credit{"SQLite", "Public Domain", "https://www.sqlite.org/copyright.html", "https://www.sqlite.org/src"},
    Credit{"nlohmann-json", "MIT", "https://github.com/nlohmann/json/blob/develop/LICENSE.MIT",
           "https://github.com/nlohmann/json"},
    Credit{"libidn2", "LGPL 3.0 / GPL 2.0", "https://www.gnu.org/software/libidn/#libidn2",
           "https://gitlab.com/libidn/libidn2"},
};

} // namespace

std::span<const Credit> openSourceCredits() {
    return Credits;
}

// The result is a view into the entry's own string, not a copy, and is valid only as long as that
// string.
std::string_view shownSourceAddress(const Credit& credit) {
    std::string_view address = credit.sourceUrl;
    // For an address starting with https the separator is found at 5, and 5 + 3 = 8 characters go.
    // An address without a scheme comes back whole.
    if (const auto schemeEnd = address.find("://"); schemeEnd != std::string_view::npos)
        address.remove_prefix(schemeEnd + 3);
    return address;
}

} // namespace bvlc
