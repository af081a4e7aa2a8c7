// Feeds hostile bytes to the enciphered-stream reader and to the data-block decoder. The first
// byte picks how far past the key check the input gets, since a fuzzer cannot forge a digest:
//   0: the bytes as they are (key check, short heads)
//   1: after a valid head for a fixed key (deciphering of arbitrary blocks, odd lengths)
//   2: as a whole "Data" value (salt, key check, decode)
//   3: as the plaintext of a well-formed "Data" value (zlib and record decoding)
// Every successful read must also survive a write and a second read unchanged.
#include "core/crypto/aes_stream.h"
#include "core/crypto/key_string_digest.h"
#include "core/crypto/salted_key.h"
#include "core/settings/data_block_codec.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::u16string FixedKey(u"fuzz\0key \u00e4\u0141", 11);

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bvlc::AESKeySize keySizeFrom(std::uint8_t selector) {
    return static_cast<bvlc::AESKeySize>((selector >> 4) % 3);
}

void decryptAsIs(std::span<const std::uint8_t> input, bvlc::AESKeySize keySize) {
    Bytes dest = {0x5a};
    const auto result = bvlc::decryptStreamAes(input, dest, FixedKey, keySize);
    if (result == bvlc::AESDecryptResult::KeyMismatch) {
        require(dest == Bytes{0x5a});
    }
}

void decryptAfterValidHead(std::span<const std::uint8_t> body, bvlc::AESKeySize keySize) {
    const auto digest = bvlc::keyStringDigest(FixedKey);
    Bytes stream(digest.begin(), digest.end());
    stream.insert(stream.end(), body.begin(), body.end());
    Bytes plain;
    require(bvlc::decryptStreamAes(stream, plain, FixedKey, keySize) == bvlc::AESDecryptResult::Deciphered);
    require(plain.size() <= (body.size() > 4 ? body.size() - 4 : 0));

    // Whatever came out goes back in and out again unchanged.
    Bytes again;
    require(bvlc::encryptStreamAes(plain, again, FixedKey, keySize));
    Bytes roundTrip;
    require(bvlc::decryptStreamAes(again, roundTrip, FixedKey, keySize) ==
            bvlc::AESDecryptResult::Deciphered);
    require(roundTrip == plain);
}

void checkDecodedSurvivesRewrite(std::span<const std::uint8_t> value) {
    const auto block = bvlc::decodeDataValue(value);
    if (block) {
        const auto rewritten = bvlc::decodeDataValue(bvlc::encodeDataValue(*block, bvlc::drawDataSalt()));
        // Compared as stored bytes: a NaN date is still the same record.
        require(rewritten.has_value() &&
                bvlc::serializeDataBlock(*rewritten) == bvlc::serializeDataBlock(*block));
    }
}

void decodeWellFormedValue(std::span<const std::uint8_t> plaintext, std::uint8_t selector) {
    const std::uint64_t salt = 0x0123456789abcdefull * (selector | 1u);
    Bytes value;
    for (int k = 0; k < 8; ++k) {
        value.push_back(static_cast<std::uint8_t>(salt >> (8 * k)));
    }
    bvlc::encryptStreamAes(plaintext, value, bvlc::buildSaltedKey(salt), bvlc::AESKeySize::Ks256);
    checkDecodedSurvivesRewrite(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    switch (selector & 0x3) {
    case 0:
        decryptAsIs(rest, keySizeFrom(selector));
        break;
    case 1:
        decryptAfterValidHead(rest, keySizeFrom(selector));
        break;
    case 2:
        checkDecodedSurvivesRewrite(rest);
        break;
    default:
        decodeWellFormedValue(rest, selector);
        break;
    }
    return 0;
}
