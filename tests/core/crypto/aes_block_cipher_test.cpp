#include "core/crypto/aes_block_cipher.h"

#include "aes_test_helpers.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::fromHex;
using test::toArray;

AESBlock encrypt(const AESBlock& block, std::span<const std::uint8_t> key) {
    switch (key.size()) {
    case 16:
        return encryptBlock128(block, toArray<16>(key));
    case 24:
        return encryptBlock192(block, toArray<24>(key));
    default:
        return encryptBlock256(block, toArray<32>(key));
    }
}

AESBlock decrypt(const AESBlock& block, std::span<const std::uint8_t> key) {
    switch (key.size()) {
    case 16:
        return decryptBlock128(block, toArray<16>(key));
    case 24:
        return decryptBlock192(block, toArray<24>(key));
    default:
        return decryptBlock256(block, toArray<32>(key));
    }
}

struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plain;
    const char* cipher;
};

// Keeps the case name, not a byte dump of the struct, in test listings.
void PrintTo(const KnownAnswer& answer, std::ostream* out) {
    *out << answer.name;
}

// FIPS-197 Appendix C (all three key sizes) and the worked example of Appendix B.
const KnownAnswer KnownAnswers[] = {
    {"C1_AES128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"C2_AES192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"C3_AES256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"B_AES128", "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
};

class AesKnownAnswer : public testing::TestWithParam<KnownAnswer> {};

TEST_P(AesKnownAnswer, EnciphersAndDeciphersTheStandardsExample) {
    const auto key = fromHex(GetParam().key);
    const auto plain = toArray<16>(fromHex(GetParam().plain));
    const auto cipher = toArray<16>(fromHex(GetParam().cipher));
    EXPECT_EQ(encrypt(plain, key), cipher);
    EXPECT_EQ(decrypt(cipher, key), plain);
}

INSTANTIATE_TEST_SUITE_P(Fips197, AesKnownAnswer, testing::ValuesIn(KnownAnswers),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// NIST SP 800-38A, F.2.1 and F.2.2: CBC-AES128, the first two blocks.
TEST(AesCbc, ChainsBlocksAsThePublishedExample) {
    const auto key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = toArray<16>(fromHex("000102030405060708090a0b0c0d0e0f"));
    const auto plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto cipher = fromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(aesCbc(AESDirection::Encipher, key, iv, plain), cipher);
    EXPECT_EQ(aesCbc(AESDirection::Decipher, key, iv, cipher), plain);
    EXPECT_EQ(aesCbc(AESDirection::Encipher, key, iv, {}), std::vector<std::uint8_t>{});
}

TEST(AesCbc, RefusesPartialBlocksAndOtherKeySizes) {
    const AESBlock iv{};
    const std::vector<std::uint8_t> block(16);
    EXPECT_FALSE(
        aesCbc(AESDirection::Encipher, std::vector<std::uint8_t>(16), iv, std::vector<std::uint8_t>(15)));
    EXPECT_FALSE(aesCbc(AESDirection::Decipher, std::vector<std::uint8_t>(17), iv, block));
    EXPECT_FALSE(aesCbc(AESDirection::Encipher, std::vector<std::uint8_t>{}, iv, block));
}

} // namespace
} // namespace bvlc
