#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc {

// The text with every control character (below 0x20, and 0x7F) written as \xNN, so that a link
// cannot break a line or steer a terminal when it is printed or logged. The characters in kept
// stay as they are (a CSV cell quotes its line breaks instead).
std::string escapeControlCharacters(std::string_view text, std::string_view kept = {});

// UTF-8 text without the invisible format characters that reorder or hide what is shown: the
// bidirectional controls (U+202A-U+202E, U+2066-U+2069, marks U+200E, U+200F, U+061C), zero-width
// and joining characters, the byte-order mark, the soft hyphen and tag characters, so that
// "invoice<U+202E>fdp.exe" cannot show as "invoiceexe.pdf". Bytes that are not UTF-8 stay as they are.
std::string withoutFormatCharacters(std::string_view utf8);

// At most maxBytes of the bytes as printable UTF-8, for a message that quotes its input: broken
// sequences become U+FFFD, control characters \xNN, and a text that was cut ends in "…".
std::string shortExcerpt(std::string_view bytes, std::size_t maxBytes);

} // namespace bvlc
