#pragma once

#include <string>
#include <string_view>

namespace bvlc {

// The text of a link file as UTF-8. A byte-order mark selects UTF-8, UTF-16 or UTF-32 (either
// byte order) and is dropped; without one the bytes are read as UTF-8, or as Latin-1 when they are
// not valid UTF-8. Code Units that do not form a character become U+FFFD.
// Takes the bytes by value so that the common case, UTF-8 already, costs no copy.
std::string decodeLinkFileText(std::string bytes);

// ISO-8859-1 bytes as UTF-8: each byte is the code point of the same number.
std::string decodeLatin1(std::string_view bytes);

// True when bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view bytes);

// `bytes` with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

} // namespace bvlc
