#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The text with every control character (below 0x20, and 0x7F) written as \xNN, so that a link
// cannot break a line or steer a terminal when it is printed or logged. The characters in kept
// stay as they are (a CSV cell quotes its line breaks instead).
std::string escapeControlCharacters(std::string_view text, std::string_view kept = {});

} // namespace bvlc
