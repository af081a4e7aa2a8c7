#include "core/intake/link_text.h"

#include "core/check/ascii_case.h"

#include <algorithm>
#include <array>

namespace bvlc {

namespace {

bool IsBlankOrControl(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && AsciiEqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::string_view TrimLinkLine(std::string_view line) {
    const auto first = std::find_if_not(line.begin(), line.end(), IsBlankOrControl);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), IsBlankOrControl).base();
    if (first >= last)
        return {};
    return line.substr(static_cast<std::size_t>(first - line.begin()),
                       static_cast<std::size_t>(last - first));
}

bool HasWebScheme(std::string_view text) {
    static constexpr std::array<std::string_view, 2> schemes{"http://", "https://"};
    return std::any_of(schemes.begin(), schemes.end(),
                       [text](std::string_view scheme) { return StartsWithIgnoringAsciiCase(text, scheme); });
}

} // namespace bvlc
