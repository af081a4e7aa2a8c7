#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace bvlc {

// Lower-cases A to Z only: header texts and host names are compared byte-wise, whatever the locale.
inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return AsciiLower(c); });
    return lowered;
}

inline bool AsciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace bvlc
