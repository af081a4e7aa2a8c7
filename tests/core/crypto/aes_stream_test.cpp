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

Bytes encrypt(const Bytes& plain, std::u16string_view key = Key, AESKeySize size = AESKeySize::Ks256) {
    Bytes out;
    EXPECT_TRUE(encryptStreamAes(plain, out, key, size));
    return out;
}

Bytes sequence(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 5);
    }
    return bytes;
}

std::uint32_t storedLength(const Bytes& stream) {
    return static_cast<std::uint32_t>(stream[32]) | static_cast<std::uint32_t>(stream[33]) << 8 |
           static_cast<std::uint32_t>(stream[34]) << 16 | static_cast<std::uint32_t>(stream[35]) << 24;
}

TEST(AesStream, EmptyPlaintextIsTheHeadAlone) {
    const Bytes stream = encrypt({});
    ASSERT_EQ(stream.size(), AESStreamHeaderSize);
    const auto digest = keyStringDigest(Key);
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), stream.begin()));
    EXPECT_EQ(storedLength(stream), 0u);

    Bytes plain;
    EXPECT_EQ(decryptStreamAes(stream, plain, Key, AESKeySize::Ks256), AESDecryptResult::Deciphered);
    EXPECT_TRUE(plain.empty());
}

TEST(AesStream, BlockCountAndRoundTripForEveryLastBlockFill) {
    for (const std::size_t size : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 1108u}) {
        const Bytes plain = sequence(size);
        const Bytes stream = encrypt(plain);
        EXPECT_EQ(stream.size(), AESStreamHeaderSize + 16 * ((size + 15) / 16)) << size;
        EXPECT_EQ(storedLength(stream), size);
        Bytes back;
        EXPECT_EQ(decryptStreamAes(stream, back, Key, AESKeySize::Ks256), AESDecryptResult::Deciphered);
        EXPECT_EQ(back, plain) << size;
    }
}

TEST(AesStream, AgreesWithOpenSslCbcForEveryKeySize) {
    std::mt19937 engine(99);
    const struct {
        AESKeySize size;
        std::size_t keyBytes;
    } sizes[] = {{AESKeySize::Ks128, 16}, {AESKeySize::Ks192, 24}, {AESKeySize::Ks256, 32}};
    for (const auto& [keySize, keyBytes] : sizes) {
        for (int round = 0; round < 40; ++round) {
            const auto keyLength = std::uniform_int_distribution<std::size_t>(1, 80)(engine);
            std::u16string key;
            for (std::size_t i = 0; i < keyLength; ++i) {
                key.push_back(static_cast<char16_t>(std::uniform_int_distribution<int>(0, 0xd7ff)(engine)));
            }
            const auto plain =
                test::randomBytes(engine, std::uniform_int_distribution<std::size_t>(0, 300)(engine));
            const Bytes stream = encrypt(plain, key, keySize);

            Bytes keyBytesDerived;
            if (keySize == AESKeySize::Ks128) {
                const auto k = keyFromString128(key);
                keyBytesDerived.assign(k.begin(), k.end());
            } else if (keySize == AESKeySize::Ks192) {
                const auto k = keyFromString192(key);
                keyBytesDerived.assign(k.begin(), k.end());
            } else {
                const auto k = keyFromString256(key);
                keyBytesDerived.assign(k.begin(), k.end());
            }
            ASSERT_EQ(keyBytesDerived.size(), keyBytes);
            const std::span<const std::uint8_t> blocks(stream.begin() + AESStreamHeaderSize, stream.end());
            const Bytes deciphered =
                test::openSslCbcRun(false, keyBytesDerived, builtInKeyMaterial().initVector, blocks);
            ASSERT_GE(deciphered.size(), plain.size());
            EXPECT_TRUE(std::equal(plain.begin(), plain.end(), deciphered.begin())) << "case " << round;

            if (plain.size() % 16 == 0) {
                const Bytes opensslCipher =
                    test::openSslCbcRun(true, keyBytesDerived, builtInKeyMaterial().initVector, plain);
                EXPECT_TRUE(std::equal(opensslCipher.begin(), opensslCipher.end(), blocks.begin()));
            }
        }
    }
}

TEST(AesStream, OnlyTheLastBlockDependsOnTheFiller) {
    const Bytes plain = sequence(16 * 3 + 1);
    Bytes first;
    Bytes second;
    // Filler collisions across all 15 bytes are out of reach; a few tries rule out bad luck entirely.
    for (int attempt = 0; attempt < 3 && first == second; ++attempt) {
        first = encrypt(plain);
        second = encrypt(plain);
    }
    ASSERT_EQ(first.size(), second.size());
    const std::size_t lastBlock = first.size() - 16;
    EXPECT_TRUE(
        std::equal(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(lastBlock), second.begin()));
    EXPECT_NE(first, second);

    const Bytes whole = sequence(16 * 3);
    EXPECT_EQ(encrypt(whole), encrypt(whole));
}

TEST(AesStream, WrongKeyLeavesTheDestinationAlone) {
    const Bytes stream = encrypt(sequence(40));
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
        EXPECT_EQ(decryptStreamAes(stream, dest, key, AESKeySize::Ks256), AESDecryptResult::KeyMismatch)
            << name;
        EXPECT_EQ(dest, (Bytes{1, 2, 3})) << name;
    }
}

TEST(AesStream, KeyWithCharacterZeroRoundTrips) {
    const std::u16string key(u"\0a\0b\0", 5);
    const Bytes plain = sequence(50);
    Bytes back;
    EXPECT_EQ(decryptStreamAes(encrypt(plain, key), back, key, AESKeySize::Ks256),
              AESDecryptResult::Deciphered);
    EXPECT_EQ(back, plain);
}

TEST(AesStream, ShortSourcesHaveDefinedOutcomes) {
    const Bytes stream = encrypt(sequence(40));
    const struct {
        std::size_t keep;
        AESDecryptResult result;
        std::size_t outputSize;
    } cases[] = {
        {0, AESDecryptResult::KeyMismatch, 0},       {31, AESDecryptResult::KeyMismatch, 0},
        {32, AESDecryptResult::Deciphered, 0},       {34, AESDecryptResult::Deciphered, 0},
        {36, AESDecryptResult::Deciphered, 0},       {36 + 16, AESDecryptResult::Deciphered, 16},
        {36 + 21, AESDecryptResult::Deciphered, 21},
    };
    for (const auto& c : cases) {
        Bytes dest;
        const Bytes cut(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(c.keep));
        EXPECT_EQ(decryptStreamAes(cut, dest, Key, AESKeySize::Ks256), c.result) << c.keep;
        EXPECT_EQ(dest.size(), c.outputSize) << c.keep;
    }
    // Whole blocks before a cut still decipher correctly.
    Bytes dest;
    const Bytes cut(stream.begin(), stream.begin() + 36 + 16);
    decryptStreamAes(cut, dest, Key, AESKeySize::Ks256);
    const Bytes plain = sequence(16);
    EXPECT_EQ(dest, plain);
}

TEST(AesStream, AppendsAndCutsOnlyWhatItAdds) {
    Bytes stream = {0xAA};
    const Bytes plain = sequence(20);
    ASSERT_TRUE(encryptStreamAes(plain, stream, Key, AESKeySize::Ks256));
    EXPECT_EQ(stream.size(), 1 + AESStreamHeaderSize + 32);
    EXPECT_EQ(stream[0], 0xAA);

    const Bytes body(stream.begin() + 1, stream.end());
    Bytes dest = {9, 9};
    EXPECT_EQ(decryptStreamAes(body, dest, Key, AESKeySize::Ks256), AESDecryptResult::Deciphered);
    Bytes expected = {9, 9};
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(dest, expected);
}

TEST(AesStream, LengthFieldLargerThanTheDataKeepsWhatThereIs) {
    Bytes stream = encrypt(sequence(32));
    stream[35] = 0x7f;
    Bytes dest;
    EXPECT_EQ(decryptStreamAes(stream, dest, Key, AESKeySize::Ks256), AESDecryptResult::Deciphered);
    EXPECT_EQ(dest, sequence(32));
}

TEST(AesStream, OtherInitialisationVectorChangesOnlyTheFirstBlock) {
    AESBlock otherIv = builtInKeyMaterial().initVector;
    otherIv[3] ^= 0x55;
    const Bytes plain = sequence(48);
    Bytes stream;
    ASSERT_TRUE(encryptStreamAes(plain, stream, Key, AESKeySize::Ks256, otherIv));
    Bytes back;
    EXPECT_EQ(decryptStreamAes(stream, back, Key, AESKeySize::Ks256), AESDecryptResult::Deciphered);
    ASSERT_EQ(back.size(), plain.size());
    EXPECT_EQ(back[3], plain[3] ^ 0x55);
    EXPECT_TRUE(std::equal(plain.begin() + 16, plain.end(), back.begin() + 16));
}

} // namespace
} // namespace bvlc
