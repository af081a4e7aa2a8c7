/*
 * Wraps a byte sequence in an enciphered stream and unwraps it again. The stream holds a digest of
 * the key string, the plain length as four little-endian bytes, and then AES blocks chained in CBC
 * fashion from the caller's initial vector. Encryption and decryption must use the same key
 * string, key size and vector; only the key string is compared before deciphering starts. Both
 * functions append to dest, and source must not view dest's own storage, because appending can
 * reallocate it.
 */
#include "core/update/aes_stream.h"

#include "core/update/aes_key_from_string.h"
#include "core/update/key_string_digest.h"
#include "core/update/pseudo_random.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <variant>

namespace bvlc {
namespace {

using AnyKey = std::variant<TAESKey128, TAESKey192, TAESKey256>;

AnyKey KeyFor(std::u16string_view keyString, TAESKeySize keySize) {
    switch (keySize) {
    case TAESKeySize::ks128:
        return KeyFromString128(keyString);
    case TAESKeySize::ks192:
        return KeyFromString192(keyString);
    case TAESKeySize::ks256:
        // Leaving the switch here gives every path a return value; a value outside the enumeration
        // also gets a 256-bit key.
        break;
    }
    return KeyFromString256(keyString);
}

TAESBlock Encipher(const TAESBlock& block, const AnyKey& key) {
    return std::visit(
        [&](const auto& k) {
            // The key's byte size picks the cipher at compile time, so each alternative of the
            // variant compiles only the call that accepts it.
            if constexpr (sizeof(k) == 16) {
                return EncryptBlock128(block, k);
            } else if constexpr (sizeof(k) == 24) {
                return EncryptBlock192(block, k);
            } else {
                return EncryptBlock256(block, k);
            }
        },
        key);
}

TAESBlock Decipher(const TAESBlock& block, const AnyKey& key) {
    return std::visit(
        [&](const auto& k) {
            if constexpr (sizeof(k) == 16) {
                return DecryptBlock128(block, k);
            } else if constexpr (sizeof(k) == 24) {
                return DecryptBlock192(block, k);
            } else {
                return DecryptBlock256(block, k);
            }
        },
        key);
}

constexpr std::size_t DigestSize = 32;
constexpr std::size_t BlockSize = 16;

// Copies up to `size` bytes of `source` from `offset` into a zero-filled buffer; how many were there.
std::size_t ReadInto(std::span<const std::uint8_t> source, std::size_t offset, std::uint8_t* buffer,
                     std::size_t size) {
    std::memset(buffer, 0, size);
    // This test also keeps the subtraction below from wrapping.
    if (offset >= source.size()) {
        return 0;
    }
    const std::size_t count = std::min(size, source.size() - offset);
    std::memcpy(buffer, source.data() + offset, count);
    return count;
}

// Fills the tail of the last block; with from equal to the block size nothing changes. The cast
// keeps the low eight bits of each number.
void FillWithFiller(TAESBlock& block, std::size_t from) {
    for (std::size_t i = from; i < block.size(); ++i) {
        block[i] = static_cast<std::uint8_t>(RandomBelow(1024));
    }
}

} // namespace

bool EncryptStreamAES(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& dest,
                      std::u16string_view keyString, TAESKeySize keySize, const TAESBlock& initVector) {
    // The length field has four bytes, so a longer source is refused before dest is touched.
    if (source.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const auto digest = KeyStringDigest(keyString);
    const AnyKey key = KeyFor(keyString, keySize);
    // The additional block covers rounding up to whole blocks: 20 source bytes become two blocks
    // with 12 bytes of filler, while 32 become two with none. An empty source yields just the
    // header.
    dest.reserve(dest.size() + AESStreamHeaderSize + source.size() + BlockSize);
    dest.insert(dest.end(), digest.begin(), digest.end());
    const auto length = static_cast<std::uint32_t>(source.size());
    for (int k = 0; k < 4; ++k) {
        dest.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
    }
    TAESBlock chain = initVector;
    for (std::size_t offset = 0; offset < source.size(); offset += BlockSize) {
        TAESBlock block{};
        const std::size_t count = ReadInto(source, offset, block.data(), BlockSize);
        FillWithFiller(block, count);
        // Each plain block is XORed with the previous cipher block, or the initial vector at
        // first, so equal plain blocks normally encipher differently.
        chain = Encipher(XorBlock(block, chain), key);
        dest.insert(dest.end(), chain.begin(), chain.end());
    }
    return true;
}

TAESDecryptResult DecryptStreamAES(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& dest,
                                   std::u16string_view keyString, TAESKeySize keySize,
                                   const TAESBlock& initVector) {
    std::array<std::uint8_t, DigestSize> storedDigest{};
    ReadInto(source, 0, storedDigest.data(), DigestSize);
    // On a mismatch dest is left untouched. A source shorter than the digest is compared with its
    // missing bytes as zeros.
    if (storedDigest != KeyStringDigest(keyString)) {
        return TAESDecryptResult::KeyMismatch;
    }
    std::array<std::uint8_t, 4> lengthBytes{};
    ReadInto(source, DigestSize, lengthBytes.data(), lengthBytes.size());
    std::uint32_t length = 0;
    for (int k = 0; k < 4; ++k) {
        length |= static_cast<std::uint32_t>(lengthBytes[k]) << (8 * k);
    }

    const AnyKey key = KeyFor(keyString, keySize);
    const std::size_t start = dest.size();
    TAESBlock chain = initVector;
    for (std::size_t offset = AESStreamHeaderSize; offset < source.size(); offset += BlockSize) {
        TAESBlock block{};
        const std::size_t count = ReadInto(source, offset, block.data(), BlockSize);
        const TAESBlock plain = XorBlock(Decipher(block, key), chain);
        // Only as many bytes are appended as the source held for this block, so a short last block
        // adds fewer than 16.
        dest.insert(dest.end(), plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(count));
        // Chaining needs the cipher block, not the plain one, to mirror what EncryptStreamAES
        // mixed in.
        chain = block;
    }
    // The cut counts only what this call appended, so a caller's earlier bytes stay as they were.
    if (dest.size() - start > length) {
        // Drops the filler: a stored length of 20 cuts 32 appended bytes back to 20. A length
        // above what was appended changes nothing.
        dest.resize(start + length);
    }
    return TAESDecryptResult::Deciphered;
}

} // namespace bvlc
