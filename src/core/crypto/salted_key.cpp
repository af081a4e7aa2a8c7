/*
 * Builds a key string by XORing salt bytes with table bytes picked through an index string, which
 * repeats when short and must not be empty.
 */
#include "core/crypto/salted_key.h"

namespace bvlc {

std::u16string buildSaltedKey(std::uint64_t salt, const KeyMaterial& material) {
    std::u16string key(SaltedKeyLength, u'\0');
    for (std::size_t i = 0; i < SaltedKeyLength; ++i) {
        const auto tableIndex =
            static_cast<unsigned char>(material.indexString[i % material.indexString.size()]);
        // Lowest salt byte first, starting over every eight characters.
        const auto saltByte = static_cast<std::uint8_t>(salt >> (8 * (i % 8)));
        key[i] = static_cast<char16_t>(material.saltTable[tableIndex] ^ saltByte);
    }
    return key;
}

} // namespace bvlc
