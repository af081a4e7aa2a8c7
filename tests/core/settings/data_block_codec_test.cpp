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

TbvLCDataBlock SampleBlock() {
    TbvLCDataBlock block;
    block.licenceAccepted = true;
    block.firstStartedAt = 45658.75;
    block.pictureScheduledAt = 45660.125;
    block.Value2 = 77;
    block.String2[0] = 2;
    block.String2[1] = 'o';
    block.String2[2] = 'k';
    return block;
}

Bytes SaltBytes(std::uint64_t salt) {
    Bytes bytes;
    for (int k = 0; k < 8; ++k) {
        bytes.push_back(static_cast<std::uint8_t>(salt >> (8 * k)));
    }
    return bytes;
}

// A value with a proper salt head whose enciphered part carries `plain` under `key`.
Bytes ValueWith(std::span<const std::uint8_t> plain, const std::u16string& key) {
    Bytes value = SaltBytes(Salt);
    EncryptStreamAES(plain, value, key, TAESKeySize::ks256);
    return value;
}

TEST(DataBlockCodec, RoundTripsAndStartsWithItsSalt) {
    const Bytes value = EncodeDataValue(SampleBlock(), Salt);
    EXPECT_EQ(Bytes(value.begin(), value.begin() + 8), SaltBytes(Salt));
    const auto decoded = DecodeDataValue(value);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, SampleBlock());
}

TEST(DataBlockCodec, PlaintextIsTheRecordCompressedAtLevelNine) {
    const Bytes value = EncodeDataValue(SampleBlock(), Salt);
    Bytes compressed;
    ASSERT_EQ(
        DecryptStreamAES(std::span(value).subspan(8), compressed, BuildSaltedKey(Salt), TAESKeySize::ks256),
        TAESDecryptResult::Deciphered);
    const TDataBlockBytes record = SerializeDataBlock(SampleBlock());
    EXPECT_EQ(compressed, ZlibCompress(record, 9));
}

TEST(DataBlockCodec, EveryWriteDiffersYetReadsTheSame) {
    const Bytes first = EncodeDataValue(SampleBlock(), DrawDataSalt());
    Bytes second = EncodeDataValue(SampleBlock(), DrawDataSalt());
    // Equal salts happen once in 2^64; draw again rather than fail on that.
    if (second == first) {
        second = EncodeDataValue(SampleBlock(), DrawDataSalt());
    }
    EXPECT_NE(first, second);
    EXPECT_EQ(DecodeDataValue(first), SampleBlock());
    EXPECT_EQ(DecodeDataValue(second), SampleBlock());
}

TEST(DataBlockCodec, SaltWordsStayBelowTheirLimit) {
    for (int draw = 0; draw < 1000; ++draw) {
        const std::uint64_t salt = DrawDataSalt();
        for (int word = 0; word < 4; ++word) {
            ASSERT_LT((salt >> (16 * word)) & 0xffff, 0xffffu);
        }
    }
}

TEST(DataBlockCodec, EveryCutShortValueIsUnreadable) {
    const Bytes value = EncodeDataValue(SampleBlock(), Salt);
    for (std::size_t keep = 0; keep < value.size(); ++keep) {
        const Bytes cut(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_FALSE(DecodeDataValue(cut).has_value()) << "cut to " << keep << " bytes";
    }
}

TEST(DataBlockCodec, FlippedBytesNeverGiveAnotherRecord) {
    const Bytes value = EncodeDataValue(SampleBlock(), Salt);
    const std::size_t lengthField = 8 + 32;
    const std::size_t firstBlockEnd = 8 + AESStreamHeaderSize + 16;
    // Salt, digest and the first block always break the value; a changed length field or a bit
    // that only reaches the dropped filler of the last block may still read back the same record.
    const auto mustBreak = [&](std::size_t i) {
        return i < lengthField || (i >= lengthField + 4 && i < firstBlockEnd);
    };
    for (std::size_t i = 0; i < value.size(); ++i) {
        for (const std::uint8_t mask : {0x01, 0x80}) {
            Bytes flipped = value;
            flipped[i] ^= mask;
            const auto decoded = DecodeDataValue(flipped);
            if (mustBreak(i)) {
                EXPECT_FALSE(decoded.has_value()) << "byte " << i;
            } else if (decoded) {
                EXPECT_EQ(*decoded, SampleBlock()) << "byte " << i;
            }
        }
    }
}

TEST(DataBlockCodec, DamagedValuesAreUnreadable) {
    const TDataBlockBytes record = SerializeDataBlock(SampleBlock());
    const Bytes compressed = ZlibCompress(record, 9);
    TKeyMaterial otherMaterial = BuiltInKeyMaterial();
    std::swap(otherMaterial.saltTable[0x2a], otherMaterial.saltTable[0x26]); // '*' and '&'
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
        {"salt alone", SaltBytes(Salt)},
        {"other key string", ValueWith(compressed, u"some other key")},
        {"other key material", ValueWith(compressed, BuildSaltedKey(Salt, otherMaterial))},
        {"valid cipher, not zlib", ValueWith(record, BuildSaltedKey(Salt))},
        {"record too short", ValueWith(ZlibCompress(shortRecord, 9), BuildSaltedKey(Salt))},
        {"record too long", ValueWith(ZlibCompress(longRecord, 9), BuildSaltedKey(Salt))},
        {"bytes after the zlib stream", ValueWith(trailing, BuildSaltedKey(Salt))},
        {"empty plaintext", ValueWith({}, BuildSaltedKey(Salt))},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DecodeDataValue(c.value).has_value()) << c.name;
    }
    // The control: the same construction with the right pieces reads.
    EXPECT_EQ(DecodeDataValue(ValueWith(compressed, BuildSaltedKey(Salt))), SampleBlock());
}

} // namespace
} // namespace bvlc
