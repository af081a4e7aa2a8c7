#pragma once

#include "core/crypto/aes_block_cipher.h"

#include <string_view>

// AES keys from key strings. A key string is a counted run of 16-bit characters that may contain
// the character 0. Only the low byte of each character enters the key: a string longer than the
// key is folded onto it with XOR, a shorter one is repeated. An empty string gives a zero key.
namespace bvlc {

AESKey128 keyFromString128(std::u16string_view keyString);
AESKey192 keyFromString192(std::u16string_view keyString);
AESKey256 keyFromString256(std::u16string_view keyString);

} // namespace bvlc
