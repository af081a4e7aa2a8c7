#include "core/crypto/aes_block_cipher.h"

#include "aes_test_helpers.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::FromHex;
using test::ToArray;

TAESBlock Encrypt(const TAESBlock& block, std::span<const std::uint8_t> key) {
    switch (key.size()) {
    case 16:
        return EncryptBlock128(block, ToArray<16>(key));
    case 24:
        return EncryptBlock192(block, ToArray<24>(key));
    default:
        return EncryptBlock256(block, ToArray<32>(key));
    }
}

TAESBlock Decrypt(const TAESBlock& block, std::span<const std::uint8_t> key) {
    switch (key.size()) {
    case 16:
        return DecryptBlock128(block, ToArray<16>(key));
    case 24:
        return DecryptBlock192(block, ToArray<24>(key));
    default:
        return DecryptBlock256(block, ToArray<32>(key));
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
    const auto key = FromHex(GetParam().key);
    const auto plain = ToArray<16>(FromHex(GetParam().plain));
    const auto cipher = ToArray<16>(FromHex(GetParam().cipher));
    EXPECT_EQ(Encrypt(plain, key), cipher);
    EXPECT_EQ(Decrypt(cipher, key), plain);
}

INSTANTIATE_TEST_SUITE_P(Fips197, AesKnownAnswer, testing::ValuesIn(KnownAnswers),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// NIST SP 800-38A, F.2.1 and F.2.2: CBC-AES128, the first two blocks.
TEST(AesCbc, ChainsBlocksAsThePublishedExample) {
    const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = ToArray<16>(FromHex("000102030405060708090a0b0c0d0e0f"));
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto cipher = FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(AesCbc(TAESDirection::Encipher, key, iv, plain), cipher);
    EXPECT_EQ(AesCbc(TAESDirection::Decipher, key, iv, cipher), plain);
    EXPECT_EQ(AesCbc(TAESDirection::Encipher, key, iv, {}), std::vector<std::uint8_t>{});
}

TEST(AesCbc, RefusesPartialBlocksAndOtherKeySizes) {
    const TAESBlock iv{};
    const std::vector<std::uint8_t> block(16);
    EXPECT_FALSE(
        AesCbc(TAESDirection::Encipher, std::vector<std::uint8_t>(16), iv, std::vector<std::uint8_t>(15)));
    EXPECT_FALSE(AesCbc(TAESDirection::Decipher, std::vector<std::uint8_t>(17), iv, block));
    EXPECT_FALSE(AesCbc(TAESDirection::Encipher, std::vector<std::uint8_t>{}, iv, block));
}

} // namespace
} // namespace bvlc
