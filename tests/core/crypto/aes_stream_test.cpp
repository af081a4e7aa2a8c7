#include "core/crypto/aes_stream.h"

#include "aes_test_helpers.h"
#include "core/crypto/aes_key_from_string.h"
#include "core/crypto/key_string_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::u16string Key = u"stream key \u00e4\u0141 with more than thirty-two characters";

Bytes Encrypt(const Bytes& plain, std::u16string_view key = Key, TAESKeySize size = TAESKeySize::ks256) {
    Bytes out;
    EXPECT_TRUE(EncryptStreamAES(plain, out, key, size));
    return out;
}

Bytes Sequence(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 5);
    }
    return bytes;
}

std::uint32_t StoredLength(const Bytes& stream) {
    return static_cast<std::uint32_t>(stream[32]) | static_cast<std::uint32_t>(stream[33]) << 8 |
           static_cast<std::uint32_t>(stream[34]) << 16 | static_cast<std::uint32_t>(stream[35]) << 24;
}

TEST(AesStream, EmptyPlaintextIsTheHeadAlone) {
    const Bytes stream = Encrypt({});
    ASSERT_EQ(stream.size(), AESStreamHeaderSize);
    const auto digest = KeyStringDigest(Key);
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), stream.begin()));
    EXPECT_EQ(StoredLength(stream), 0u);

    Bytes plain;
    EXPECT_EQ(DecryptStreamAES(stream, plain, Key, TAESKeySize::ks256), TAESDecryptResult::Deciphered);
    EXPECT_TRUE(plain.empty());
}

TEST(AesStream, BlockCountAndRoundTripForEveryLastBlockFill) {
    for (const std::size_t size : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 1108u}) {
        const Bytes plain = Sequence(size);
        const Bytes stream = Encrypt(plain);
        EXPECT_EQ(stream.size(), AESStreamHeaderSize + 16 * ((size + 15) / 16)) << size;
        EXPECT_EQ(StoredLength(stream), size);
        Bytes back;
        EXPECT_EQ(DecryptStreamAES(stream, back, Key, TAESKeySize::ks256), TAESDecryptResult::Deciphered);
        EXPECT_EQ(back, plain) << size;
    }
}

TEST(AesStream, AgreesWithOpenSslCbcForEveryKeySize) {
    std::mt19937 engine(99);
    const struct {
        TAESKeySize size;
        std::size_t keyBytes;
    } sizes[] = {{TAESKeySize::ks128, 16}, {TAESKeySize::ks192, 24}, {TAESKeySize::ks256, 32}};
    for (const auto& [keySize, keyBytes] : sizes) {
        for (int round = 0; round < 40; ++round) {
            const auto keyLength = std::uniform_int_distribution<std::size_t>(1, 80)(engine);
            std::u16string key;
            for (std::size_t i = 0; i < keyLength; ++i) {
                key.push_back(static_cast<char16_t>(std::uniform_int_distribution<int>(0, 0xd7ff)(engine)));
            }
            const auto plain =
                test::RandomBytes(engine, std::uniform_int_distribution<std::size_t>(0, 300)(engine));
            const Bytes stream = Encrypt(plain, key, keySize);

            Bytes keyBytesDerived;
            if (keySize == TAESKeySize::ks128) {
                const auto k = KeyFromString128(key);
                keyBytesDerived.assign(k.begin(), k.end());
            } else if (keySize == TAESKeySize::ks192) {
                const auto k = KeyFromString192(key);
                keyBytesDerived.assign(k.begin(), k.end());
            } else {
                const auto k = KeyFromString256(key);
                keyBytesDerived.assign(k.begin(), k.end());
            }
            ASSERT_EQ(keyBytesDerived.size(), keyBytes);
            const std::span<const std::uint8_t> blocks(stream.begin() + AESStreamHeaderSize, stream.end());
            const Bytes deciphered =
                test::OpenSslCbcRun(false, keyBytesDerived, BuiltInKeyMaterial().initVector, blocks);
            ASSERT_GE(deciphered.size(), plain.size());
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), deciphered.begin())) << "case " << round;

            if (plain.size() % 16 == 0) {
                const Bytes opensslCipher =
                    test::OpenSslCbcRun(true, keyBytesDerived, BuiltInKeyMaterial().initVector, plain);
                EXPECT_TRUE(std::equal(opensslCipher.begin(), opensslCipher.end(), blocks.begin()));
            }
        }
    }
}

TEST(AesStream, OnlyTheLastBlockDependsOnTheFiller) {
    const Bytes plain = Sequence(16 * 3 + 1);
    Bytes first;
    Bytes second;
    // Filler collisions across all 15 bytes are out of reach; a few tries rule out bad luck entirely.
    for (int attempt = 0; attempt < 3 && first == second; ++attempt) {
        first = Encrypt(plain);
        second = Encrypt(plain);
    }
    ASSERT_EQ(first.size(), second.size());
    const std::size_t lastBlock = first.size() - 16;
    EXPECT_TRUE(
        std::equal(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(lastBlock), second.begin()));
    EXPECT_NE(first, second);

    const Bytes whole = Sequence(16 * 3);
    EXPECT_EQ(Encrypt(whole), Encrypt(whole));
}

TEST(AesStream, WrongKeyLeavesTheDestinationAlone) {
    const Bytes stream = Encrypt(Sequence(40));
    const struct {
        const char* name;
        std::u16string key;
    } wrongKeys[] = {
        {"other text", u"another key"},
        {"same low bytes, other characters",
         [] {
             std::u16string k = Key;
             k[0] = static_cast<char16_t>(k[0] | 0x100);
             return k;
         }()},
        {"cut at a character 0", Key.substr(0, 5)},
        {"one more character 0", Key + std::u16string(1, u'\0')},
    };
    for (const auto& [name, key] : wrongKeys) {
        Bytes dest = {1, 2, 3};
        EXPECT_EQ(DecryptStreamAES(stream, dest, key, TAESKeySize::ks256), TAESDecryptResult::KeyMismatch)
            << name;
        EXPECT_EQ(dest, (Bytes{1, 2, 3})) << name;
    }
}

TEST(AesStream, KeyWithCharacterZeroRoundTrips) {
    const std::u16string key(u"\0a\0b\0", 5);
    const Bytes plain = Sequence(50);
    Bytes back;
    EXPECT_EQ(DecryptStreamAES(Encrypt(plain, key), back, key, TAESKeySize::ks256),
              TAESDecryptResult::Deciphered);
    EXPECT_EQ(back, plain);
}

TEST(AesStream, ShortSourcesHaveDefinedOutcomes) {
    const Bytes stream = Encrypt(Sequence(40));
    const struct {
        std::size_t keep;
        TAESDecryptResult result;
        std::size_t outputSize;
    } cases[] = {
        {0, TAESDecryptResult::KeyMismatch, 0},       {31, TAESDecryptResult::KeyMismatch, 0},
        {32, TAESDecryptResult::Deciphered, 0},       {34, TAESDecryptResult::Deciphered, 0},
        {36, TAESDecryptResult::Deciphered, 0},       {36 + 16, TAESDecryptResult::Deciphered, 16},
        {36 + 21, TAESDecryptResult::Deciphered, 21},
    };
    for (const auto& c : cases) {
        Bytes dest;
        const Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(c.keep));
        EXPECT_EQ(DecryptStreamAES(cut, dest, Key, TAESKeySize::ks256), c.result) << c.keep;
        EXPECT_EQ(dest.size(), c.outputSize) << c.keep;
    }
    // Whole blocks before a cut still decipher correctly.
    Bytes dest;
    const Bytes cut(stream.begin(), stream.begin() + 36 + 16);
    DecryptStreamAES(cut, dest, Key, TAESKeySize::ks256);
    const Bytes plain = Sequence(16);
    EXPECT_EQ(dest, plain);
}

TEST(AesStream, AppendsAndCutsOnlyWhatItAdds) {
    Bytes stream = {0xAA};
    const Bytes plain = Sequence(20);
    ASSERT_TRUE(EncryptStreamAES(plain, stream, Key, TAESKeySize::ks256));
    EXPECT_EQ(stream.size(), 1 + AESStreamHeaderSize + 32);
    EXPECT_EQ(stream[0], 0xAA);

    const Bytes body(stream.begin() + 1, stream.end());
    Bytes dest = {9, 9};
    EXPECT_EQ(DecryptStreamAES(body, dest, Key, TAESKeySize::ks256), TAESDecryptResult::Deciphered);
    Bytes expected = {9, 9};
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(dest, expected);
}

TEST(AesStream, LengthFieldLargerThanTheDataKeepsWhatThereIs) {
    Bytes stream = Encrypt(Sequence(32));
    stream[35] = 0x7f;
    Bytes dest;
    EXPECT_EQ(DecryptStreamAES(stream, dest, Key, TAESKeySize::ks256), TAESDecryptResult::Deciphered);
    EXPECT_EQ(dest, Sequence(32));
}

TEST(AesStream, OtherInitialisationVectorChangesOnlyTheFirstBlock) {
    TAESBlock otherIv = BuiltInKeyMaterial().initVector;
    otherIv[3] ^= 0x55;
    const Bytes plain = Sequence(48);
    Bytes stream;
    ASSERT_TRUE(EncryptStreamAES(plain, stream, Key, TAESKeySize::ks256, otherIv));
    Bytes back;
    EXPECT_EQ(DecryptStreamAES(stream, back, Key, TAESKeySize::ks256), TAESDecryptResult::Deciphered);
    ASSERT_EQ(back.size(), plain.size());
    EXPECT_EQ(back[3], plain[3] ^ 0x55);
    EXPECT_TRUE(std::equal(plain.begin() + 16, plain.end(), back.begin() + 16));
}

} // namespace
} // namespace bvlc
