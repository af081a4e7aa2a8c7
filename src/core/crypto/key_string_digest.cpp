/*
 * Converts a UTF-16 key string to UTF-8 and hashes that with SHA-256. Unpaired surrogates are
 * replaced, not refused, so two strings that differ only in those give the same digest.
 */
#include "core/crypto/key_string_digest.h"

#include "core/text/utf8_append.h"

#include <openssl/evp.h>

#include <cstddef>

namespace bvlc {
namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}
bool isLowSurrogate(char16_t ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

} // namespace

std::string keyStringToUtf8(std::u16string_view keyString) {
    std::string out;
    out.reserve(keyString.size() * 2);
    for (std::size_t i = 0; i < keyString.size(); ++i) {
        const char16_t ch = keyString[i];
        // The bounds test comes before the look at the next character, so a high surrogate at the
        // end counts as unpaired.
        if (isHighSurrogate(ch) && i + 1 < keyString.size() && isLowSurrogate(keyString[i + 1])) {
            const char32_t high = ch - 0xD800u;
            // The increment consumes the low half. D83D DE00 gives high 0x3D and low 0x200, hence
            // 0x1F600.
            const char32_t low = keyString[++i] - 0xDC00u;
            appendUtf8(0x10000 + (high << 10) + low, out);
        } else if (isHighSurrogate(ch) || isLowSurrogate(ch)) {
            appendUtf8(ReplacementCharacter, out);
        } else {
            appendUtf8(ch, out);
        }
    }
    return out;
}

std::array<std::uint8_t, 32> keyStringDigest(std::u16string_view keyString) {
    const std::string utf8 = keyStringToUtf8(keyString);
    std::array<std::uint8_t, 32> digest{};
    unsigned int size = 0;
    EVP_Digest(utf8.data(), utf8.size(), digest.data(), &size, EVP_sha256(), nullptr);
    return digest;
}

} // namespace bvlc
