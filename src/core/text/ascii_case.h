#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace bvlc {

// Lower-cases A to Z only: header texts and host names are compared byte-wise, whatever the locale.
inline char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return asciiLower(c); });
    return lowered;
}

inline bool asciiEqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

} // namespace bvlc
