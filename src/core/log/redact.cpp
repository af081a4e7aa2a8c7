#include "core/log/redact.h"

namespace bvlc {

std::string redactUrlPassword(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) {
        return std::string(url);
    }
    const auto authorityStart = schemeEnd + 3;
    // The authority ends at the path, query or fragment; a backslash counts as browsers read it.
    const auto authorityEnd = url.find_first_of("/?#\\", authorityStart);
    const auto authority = url.substr(authorityStart, authorityEnd - authorityStart);
    const auto at = authority.rfind('@'); // the last one: a password may hold '@'
    if (at == std::string_view::npos) {
        return std::string(url);
    }
    const auto colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos || colon + 1 == at) {
        return std::string(url); // no password, or an empty one
    }
    const auto passwordStart = authorityStart + colon + 1;
    const auto passwordEnd = authorityStart + at;
    return std::string(url.substr(0, passwordStart)) + "***" + std::string(url.substr(passwordEnd));
}

} // namespace bvlc
