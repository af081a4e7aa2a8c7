#include "core/intake/link_text.h"

#include "core/text/ascii_case.h"

#include <algorithm>
#include <array>

namespace bvlc {

namespace {

bool isBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && asciiEqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::string_view trimLinkLine(std::string_view line) {
    const auto first = std::find_if_not(line.begin(), line.end(), isBlankOrControl);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), isBlankOrControl).base();
    if (first >= last)
        return {};
    return line.substr(static_cast<std::size_t>(first - line.begin()),
                       static_cast<std::size_t>(last - first));
}

bool hasWebScheme(std::string_view text) {
    static constexpr std::array<std::string_view, 2> Schemes{"http://", "https://"};
    return std::any_of(Schemes.begin(), Schemes.end(),
                       [text](std::string_view scheme) { return startsWithIgnoringAsciiCase(text, scheme); });
}

} // namespace bvlc
