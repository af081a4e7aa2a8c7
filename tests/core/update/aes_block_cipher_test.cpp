/*
 * Checks the AES block functions for the three key sizes, along with the helpers GFMulWord and
 * XorBlock. Encrypt and Decrypt choose a function by key length, so one test body can serve all
 * three sizes. The ciphers are held against published examples and against OpenSSL on random
 * input, and the field multiplication against a slow bitwise reference. The random engines have
 * fixed seeds, so a failing case comes up again on the next run.
 */
#include "core/update/aes_block_cipher.h"

#include "aes_test_helpers.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

using test::FromHex;
using test::ToArray;

// Turns a key length known only at run time into the fixed-size array each block function takes. A
// length other than 16 or 24 falls to the 256-bit function, so callers must otherwise pass 32
// bytes.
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

// Has to split on the same lengths as Encrypt, since the tests hand one key to both.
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

// The values are hex text, and the key's length selects the cipher: 32, 48 or 64 digits make 16,
// 24 or 32 bytes.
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
    // Either direction is compared with the published value, so a mistake that cancels out in a
    // round trip still shows.
    EXPECT_EQ(Encrypt(plain, key), cipher);
    EXPECT_EQ(Decrypt(cipher, key), plain);
}

INSTANTIATE_TEST_SUITE_P(Fips197, AesKnownAnswer, testing::ValuesIn(KnownAnswers),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AesBlock, MatchesOpenSslOnRandomKeysAndBlocksForEveryKeySize) {
    std::mt19937 engine(20240611);
    const TAESBlock zeroIv{};
    for (const std::size_t keyBytes : {16u, 24u, 32u}) {
        for (int round = 0; round < 200; ++round) {
            const auto key = test::RandomBytes(engine, keyBytes);
            const auto plain = ToArray<16>(test::RandomBytes(engine, 16));
            // CBC over one block from a zero vector is the bare block cipher.
            const auto expected = test::OpenSslCbcRun(true, key, zeroIv, plain);
            const auto cipher = Encrypt(plain, key);
            // Comparing vectors also compares lengths, so the OpenSSL run has to return exactly 16
            // bytes, with no padding block.
            ASSERT_EQ(std::vector<std::uint8_t>(cipher.begin(), cipher.end()), expected)
                << "key size " << keyBytes << ", case " << round;
            ASSERT_EQ(Decrypt(cipher, key), plain);
        }
    }
}

// Multiplies in the AES field by shift and add: a doubles on each pass and is xored into the
// product where b has a set bit. For 0x57 * 0x13, bits 0, 1 and 4 are set, giving 0x57 ^ 0xae ^
// 0x07 = 0xfe.
std::uint8_t GfMulReference(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((b >> bit) & 1) {
            product ^= a;
        }
        // A set top bit would leave the byte when shifted, so 0x1b is xored in to reduce the
        // result and the cast drops the ninth bit. 0xae becomes 0x15c, is cut to 0x5c, and ends as
        // 0x47.
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
    }
    return product;
}

TEST(GFMulWord, MultipliesEachPackedByteOnItsOwn) {
    // The standard's examples: {57}*{83} = {c1} and {57}*{13} = {fe}.
    EXPECT_EQ(GFMulWord(0x57575757u, 0x83), 0xc1c1c1c1u);
    // The zero bytes in between must stay zero, which shows that nothing carries over from a
    // neighbouring byte.
    EXPECT_EQ(GFMulWord(0x00570057u, 0x13), 0x00fe00feu);
    EXPECT_EQ(GFMulWord(0x12345678u, 1), 0x12345678u);
    EXPECT_EQ(GFMulWord(0x12345678u, 0), 0u);

    std::mt19937 engine(7);
    for (int round = 0; round < 2000; ++round) {
        const std::uint32_t word = engine();
        const auto c = static_cast<std::uint8_t>(engine());
        std::uint32_t expected = 0;
        // Builds the expected word from the lowest byte up: the shift and cast isolate byte k, and
        // its product goes back to the same position.
        for (int k = 0; k < 4; ++k) {
            expected |=
                static_cast<std::uint32_t>(GfMulReference(static_cast<std::uint8_t>(word >> (8 * k)), c))
                << (8 * k);
        }
        ASSERT_EQ(GFMulWord(word, c), expected) << std::hex << word << " * " << int(c);
    }
}

TEST(XorBlock, CombinesBytewise) {
    TAESBlock a{};
    TAESBlock b{};
    for (std::size_t i = 0; i < 16; ++i) {
        a[i] = static_cast<std::uint8_t>(i);
        // b repeats a's low four bits under a high half of ones, so each pair xors to 0xf0, as in
        // 0x05 ^ 0xf5. A byte paired with the wrong index would leave low bits set.
        b[i] = static_cast<std::uint8_t>(0xf0 | i);
    }
    const TAESBlock result = XorBlock(a, b);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(result[i], 0xf0) << i;
    }
}

} // namespace
} // namespace bvlc
