/*
 * Checks the stored form of a data block: an 8-byte salt in the clear, then the serialized record,
 * compressed with zlib and enciphered with AES-256 under a key built from that salt. Encoding and
 * decoding are run against each other, and the inner layers are also taken apart and rebuilt by
 * hand. Cut, altered or wrongly built values must decode to nothing or, for some flipped bytes, to
 * the same record, but not to a different one.
 */
#include "core/settings/data_block_codec.h"

#include "core/crypto/aes_stream.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t Salt = 0x1234abcd5678ef01ull;

DataBlock sampleBlock() {
    DataBlock block;
    block.licenceAccepted = true;
    block.firstStartedAt = 45658.75;
    block.pictureScheduledAt = 45660.125;
    block.value2 = 77;
    block.string2[0] = 2;
    block.string2[1] = 'o';
    block.string2[2] = 'k';
    return block;
}

// Lowest byte first, the order in which the salt opens a stored value: Salt becomes 01 ef 78 56 cd
// ab 34 12.
Bytes saltBytes(std::uint64_t salt) {
    Bytes bytes;
    for (int k = 0; k < 8; ++k) {
        bytes.push_back(static_cast<std::uint8_t>(salt >> (8 * k)));
    }
    return bytes;
}

// A value with a proper salt head whose enciphered part carries `plain` under `key`.
Bytes valueWith(std::span<const std::uint8_t> plain, const std::u16string& key) {
    // The salt has to be in place first, since the enciphered part is appended to the bytes
    // already there.
    Bytes value = saltBytes(Salt);
    encryptStreamAes(plain, value, key, AESKeySize::Ks256);
    return value;
}

TEST(DataBlockCodec, RoundTripsAndStartsWithItsSalt) {
    const Bytes value = encodeDataValue(sampleBlock(), Salt);
    EXPECT_EQ(Bytes(value.begin(), value.begin() + 8), saltBytes(Salt));
    const auto decoded = decodeDataValue(value);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, sampleBlock());
}

TEST(DataBlockCodec, PlaintextIsTheRecordCompressedAtLevelNine) {
    const Bytes value = encodeDataValue(sampleBlock(), Salt);
    Bytes compressed;
    ASSERT_EQ(
        decryptStreamAes(std::span(value).subspan(8), compressed, buildSaltedKey(Salt), AESKeySize::Ks256),
        AESDecryptResult::Deciphered);
    const DataBlockBytes record = serializeDataBlock(sampleBlock());
    // The same input and level give the same zlib bytes, so the deciphered part can be compared
    // directly with a fresh compression.
    EXPECT_EQ(compressed, zlibCompress(record, 9));
}

TEST(DataBlockCodec, EveryWriteDiffersYetReadsTheSame) {
    const Bytes first = encodeDataValue(sampleBlock(), drawDataSalt());
    Bytes second = encodeDataValue(sampleBlock(), drawDataSalt());
    // Equal salts happen once in 2^64; draw again rather than fail on that.
    if (second == first) {
        second = encodeDataValue(sampleBlock(), drawDataSalt());
    }
    EXPECT_NE(first, second);
    // The decoder returns an optional, so an unreadable value compares unequal here and fails the
    // test.
    EXPECT_EQ(decodeDataValue(first), sampleBlock());
    EXPECT_EQ(decodeDataValue(second), sampleBlock());
}

TEST(DataBlockCodec, SaltWordsStayBelowTheirLimit) {
    for (int draw = 0; draw < 1000; ++draw) {
        const std::uint64_t salt = drawDataSalt();
        for (int word = 0; word < 4; ++word) {
            // The salt is checked as four 16-bit words, lowest first, and 0xfffe is the highest
            // allowed; in Salt above, word 2 is 0xabcd.
            ASSERT_LT((salt >> (16 * word)) & 0xffff, 0xffffu);
        }
    }
}

TEST(DataBlockCodec, EveryCutShortValueIsUnreadable) {
    const Bytes value = encodeDataValue(sampleBlock(), Salt);
    // Stops one byte short of the full length, as the whole value does read.
    for (std::size_t keep = 0; keep < value.size(); ++keep) {
        const Bytes cut(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_FALSE(decodeDataValue(cut).has_value()) << "cut to " << keep << " bytes";
    }
}

TEST(DataBlockCodec, FlippedBytesNeverGiveAnotherRecord) {
    const Bytes value = encodeDataValue(sampleBlock(), Salt);
    // The 32-byte digest follows the 8-byte salt, so the length field takes bytes 40 to 43.
    const std::size_t lengthField = 8 + 32;
    const std::size_t firstBlockEnd = 8 + AESStreamHeaderSize + 16;
    // Salt, digest and the first block always break the value; a changed length field or a bit
    // that only reaches the dropped filler of the last block may still read back the same record.
    const auto mustBreak = [&](std::size_t i) {
        return i < lengthField || (i >= lengthField + 4 && i < firstBlockEnd);
    };
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Flips the lowest and then the highest bit of each byte, on a fresh copy each time.
        for (const std::uint8_t mask : {0x01, 0x80}) {
            Bytes flipped = value;
            flipped[i] ^= mask;
            const auto decoded = decodeDataValue(flipped);
            if (mustBreak(i)) {
                EXPECT_FALSE(decoded.has_value()) << "byte " << i;
            } else if (decoded) {
                EXPECT_EQ(*decoded, sampleBlock()) << "byte " << i;
            }
        }
    }
}

TEST(DataBlockCodec, DamagedValuesAreUnreadable) {
    const DataBlockBytes record = serializeDataBlock(sampleBlock());
    const Bytes compressed = zlibCompress(record, 9);
    KeyMaterial otherMaterial = builtInKeyMaterial();
    // The salt in the value stays right; two table entries trade places, so that the key built
    // from it has to differ.
    std::swap(otherMaterial.saltTable[0x2a], otherMaterial.saltTable[0x26]); // '*' and '&'
    // A record is 1108 bytes. This one and the next are properly compressed and enciphered at 1000
    // and 1200 bytes, so their length is what gives them away.
    const Bytes shortRecord(record.begin(), record.begin() + 1000);
    Bytes longRecord(record.begin(), record.end());
    longRecord.resize(1200);
    Bytes trailing = compressed;
    trailing.push_back(0);

    const struct {
        const char* name;
        Bytes value;
    } cases[] = {
        {"empty", {}},
        {"salt alone", saltBytes(Salt)},
        {"other key string", valueWith(compressed, u"some other key")},
        {"other key material", valueWith(compressed, buildSaltedKey(Salt, otherMaterial))},
        {"valid cipher, not zlib", valueWith(record, buildSaltedKey(Salt))},
        {"record too short", valueWith(zlibCompress(shortRecord, 9), buildSaltedKey(Salt))},
        {"record too long", valueWith(zlibCompress(longRecord, 9), buildSaltedKey(Salt))},
        {"bytes after the zlib stream", valueWith(trailing, buildSaltedKey(Salt))},
        {"empty plaintext", valueWith({}, buildSaltedKey(Salt))},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(decodeDataValue(c.value).has_value()) << c.name;
    }
    // The control: the same construction with the right pieces reads.
    EXPECT_EQ(decodeDataValue(valueWith(compressed, buildSaltedKey(Salt))), sampleBlock());
}

} // namespace
} // namespace bvlc
