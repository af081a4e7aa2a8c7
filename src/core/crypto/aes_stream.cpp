/*
 * Writes and reads a stream made of a key digest, a length and AES-CBC blocks. encryptStreamAes
 * enciphers a filled-up copy first and appends to dest only when that has worked. decryptStreamAes
 * compares the digest before anything else, then deciphers the body and cuts the filler off by the
 * stored length. Key size and initialisation vector are not stored, so the reader must pass the
 * ones the writer used; the digest covers the key string alone and does not show a difference in
 * them.
 */
#include "core/crypto/aes_stream.h"

#include "core/crypto/aes_key_from_string.h"
#include "core/crypto/key_string_digest.h"
#include "core/crypto/pseudo_random.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <variant>

namespace bvlc {
namespace {

using AnyKey = std::variant<AESKey128, AESKey192, AESKey256>;

AnyKey keyFor(std::u16string_view keyString, AESKeySize keySize) {
    switch (keySize) {
    case AESKeySize::Ks128:
        return keyFromString128(keyString);
    case AESKeySize::Ks192:
        return keyFromString192(keyString);
    case AESKeySize::Ks256:
        break;
    }
    // Serves Ks256 and also a value outside the enumeration.
    return keyFromString256(keyString);
}

// The span points into `key`, which must outlive it.
std::span<const std::uint8_t> keyBytes(const AnyKey& key) {
    return std::visit([](const auto& k) { return std::span<const std::uint8_t>(k); }, key);
}

// With the four length bytes this has to add up to AESStreamHeaderSize: 32 + 4 = 36.
constexpr std::size_t DigestSize = 32;
constexpr std::size_t BlockSize = 16;

// Copies up to `size` bytes of `source` from `offset` into a zero-filled buffer; how many were there.
std::size_t readInto(std::span<const std::uint8_t> source, std::size_t offset, std::uint8_t* buffer,
                     std::size_t size) {
    if (size == 0) {
        return 0; // an empty buffer may have no address at all
    }
    // Zeroed first, so whatever the source is too short to supply reads as 0.
    std::memset(buffer, 0, size);
    if (offset >= source.size()) {
        return 0;
    }
    const std::size_t count = std::min(size, source.size() - offset);
    std::memcpy(buffer, source.data() + offset, count);
    return count;
}

// Rounds up to a multiple of 16: 17 gives 32, 16 stays 16 and 0 stays 0.
std::size_t wholeBlocks(std::size_t size) {
    return (size + BlockSize - 1) / BlockSize * BlockSize;
}

} // namespace

bool encryptStreamAes(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& dest,
                      std::u16string_view keyString, AESKeySize keySize, const AESBlock& initVector) {
    if (source.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    const auto digest = keyStringDigest(keyString);
    const AnyKey key = keyFor(keyString, keySize);
    std::vector<std::uint8_t> plain(source.begin(), source.end());
    // A 20-byte source gets 12 filler bytes; a source of whole blocks, or an empty one, gets none.
    while (plain.size() % BlockSize != 0) {
        // The cast keeps the low byte; 1024 is a multiple of 256, so the byte values stay equally
        // likely.
        plain.push_back(static_cast<std::uint8_t>(randomBelow(1024)));
    }
    const auto cipher = aesCbc(AESDirection::Encipher, keyBytes(key), initVector, plain);
    if (!cipher) {
        return false;
    }
    dest.reserve(dest.size() + AESStreamHeaderSize + cipher->size());
    dest.insert(dest.end(), digest.begin(), digest.end());
    // The length of the source, not of `plain`, or the reader could not tell the filler from the
    // data.
    const auto length = static_cast<std::uint32_t>(source.size());
    for (int k = 0; k < 4; ++k) {
        // Lowest byte first: a length of 0x0102 is stored as 02 01 00 00.
        dest.push_back(static_cast<std::uint8_t>(length >> (8 * k)));
    }
    dest.insert(dest.end(), cipher->begin(), cipher->end());
    return true;
}

AESDecryptResult decryptStreamAes(std::span<const std::uint8_t> source, std::vector<std::uint8_t>& dest,
                                  std::u16string_view keyString, AESKeySize keySize,
                                  const AESBlock& initVector) {
    std::array<std::uint8_t, DigestSize> storedDigest{};
    // A source shorter than the digest is compared as if filled up with zeros, not read past its
    // end.
    readInto(source, 0, storedDigest.data(), DigestSize);
    if (storedDigest != keyStringDigest(keyString)) {
        return AESDecryptResult::KeyMismatch;
    }
    std::array<std::uint8_t, 4> lengthBytes{};
    readInto(source, DigestSize, lengthBytes.data(), lengthBytes.size());
    std::uint32_t length = 0;
    for (int k = 0; k < 4; ++k) {
        length |= static_cast<std::uint32_t>(lengthBytes[k]) << (8 * k);
    }

    // A trailing fragment is deciphered as if filled up with zero bytes.
    const std::size_t bodySize =
        source.size() > AESStreamHeaderSize ? source.size() - AESStreamHeaderSize : 0;
    // aesCbc accepts whole blocks only, so a body of 20 bytes gets a buffer of 32.
    std::vector<std::uint8_t> body(wholeBlocks(bodySize));
    readInto(source, AESStreamHeaderSize, body.data(), body.size());
    // The key is a temporary that lives until the end of this statement, so the span from keyBytes
    // stays valid during the call.
    const auto plain = aesCbc(AESDirection::Decipher, keyBytes(keyFor(keyString, keySize)), initVector, body);
    const std::size_t start = dest.size();
    if (plain) {
        // Takes bodySize bytes, not the rounded size, so the fill-up adds nothing to the output.
        dest.insert(dest.end(), plain->begin(), plain->begin() + static_cast<std::ptrdiff_t>(bodySize));
    }
    // The cut counts only what this call appended, so a caller's earlier bytes stay as they were.
    if (dest.size() - start > length) {
        // One block with a stored length of 5 leaves 5 new bytes. A stored length above what was
        // appended never gets here, so dest is not grown.
        dest.resize(start + length);
    }
    return AESDecryptResult::Deciphered;
}

} // namespace bvlc
