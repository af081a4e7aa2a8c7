#include "core/check/http/header_value.h"

#include "core/text/ascii_case.h"

namespace bvlc {

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<std::string_view> headerValue(std::string_view rawHeaders, std::string_view name) {
    while (!rawHeaders.empty()) {
        const std::size_t end = rawHeaders.find("\r\n");
        const std::string_view line = rawHeaders.substr(0, end);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            asciiEqualsIgnoringCase(withoutBlanks(line.substr(0, colon)), name))
            return withoutBlanks(line.substr(colon + 1));
        if (end == std::string_view::npos)
            break;
        rawHeaders.remove_prefix(end + 2);
    }
    return std::nullopt;
}

} // namespace bvlc
