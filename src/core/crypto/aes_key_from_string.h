#pragma once

#include "core/crypto/aes_block_cipher.h"

#include <string_view>

// AES keys from key strings. A key string is a counted run of 16-bit characters that may contain
// the character 0. Only the low byte of each character enters the key: a string longer than the
// key is folded onto it with XOR, a shorter one is repeated. An empty string gives a zero key.
namespace bvlc {

TAESKey128 KeyFromString128(std::u16string_view keyString);
TAESKey192 KeyFromString192(std::u16string_view keyString);
TAESKey256 KeyFromString256(std::u16string_view keyString);

} // namespace bvlc
