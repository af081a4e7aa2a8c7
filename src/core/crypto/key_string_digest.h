#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bvlc {

// UTF-8 of a UTF-16 key string, every character included (also the character 0). Characters
// 0x80..0x7FF give two bytes, other characters of the basic plane three, a surrogate pair four;
// a lone surrogate gives the three bytes of U+FFFD, as the platform's converters do.
std::string keyStringToUtf8(std::u16string_view keyString);

// SHA-256 of keyStringToUtf8(keyString): the check value at the head of an enciphered stream.
std::array<std::uint8_t, 32> keyStringDigest(std::u16string_view keyString);

} // namespace bvlc
