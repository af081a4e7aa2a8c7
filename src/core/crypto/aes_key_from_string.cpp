/*
 * Makes AES keys of 16, 24 or 32 bytes by laying a key string's characters cyclically over a byte
 * array; the public functions only choose the size for one template.
 */
#include "core/crypto/aes_key_from_string.h"

#include <cstddef>

namespace bvlc {
namespace {

template <std::size_t N> std::array<std::uint8_t, N> keyFromString(std::u16string_view keyString) {
    std::array<std::uint8_t, N> key{};
    // Must return here, as the modulo by the string's size below would divide by zero.
    if (keyString.empty()) {
        return key;
    }
    const auto lowByte = [&](std::size_t i) { return static_cast<std::uint8_t>(keyString[i] & 0xff); };
    if (keyString.size() > N) {
        for (std::size_t i = 0; i < keyString.size(); ++i) {
            // With N = 16, characters 0 and 16 both enter key[0].
            key[i % N] ^= lowByte(i);
        }
    } else {
        for (std::size_t i = 0; i < N; ++i) {
            // "ab" fills the key as a, b, a, b and so on.
            key[i] = lowByte(i % keyString.size());
        }
    }
    return key;
}

} // namespace

AESKey128 keyFromString128(std::u16string_view keyString) {
    return keyFromString<16>(keyString);
}
AESKey192 keyFromString192(std::u16string_view keyString) {
    return keyFromString<24>(keyString);
}
AESKey256 keyFromString256(std::u16string_view keyString) {
    return keyFromString<32>(keyString);
}

} // namespace bvlc
