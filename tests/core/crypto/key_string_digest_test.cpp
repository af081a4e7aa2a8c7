#include "core/crypto/key_string_digest.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace bvlc {
namespace {

struct Utf8Case {
    const char* name;
    std::u16string key;
    std::string utf8;
};

// Keeps the case name, not a byte dump of the struct, in test listings.
void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

const Utf8Case Utf8Cases[] = {
    {"Ascii", u"Key1", "Key1"},
    {"CharacterZero", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    {"Latin1TakesTwoBytes", u"\u00e9\u00ff\u0080", "\xc3\xa9\xc3\xbf\xc2\x80"},
    {"AboveLatin1", u"\u0141\u20ac", "\xc5\x81\xe2\x82\xac"},
    {"SurrogatePair", u"\U0001F600", "\xf0\x9f\x98\x80"},
    {"LoneHighSurrogate", std::u16string(1, char16_t(0xd83d)) + u"x", "\xef\xbf\xbdx"},
    {"LoneLowSurrogate", std::u16string(1, char16_t(0xde00)), "\xef\xbf\xbd"},
};

class KeyStringUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(KeyStringUtf8, EncodesEveryCharacter) {
    EXPECT_EQ(keyStringToUtf8(GetParam().key), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyStringUtf8, testing::ValuesIn(Utf8Cases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(KeyStringDigest, IsSha256OfTheUtf8Bytes) {
    // FIPS 180-4 example "abc".
    const std::array<std::uint8_t, 32> abc = {
        0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40, 0xde, 0x5d, 0xae, 0x22, 0x23,
        0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17, 0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    EXPECT_EQ(keyStringDigest(u"abc"), abc);

    const std::u16string key = u"\u00e9\u0141";
    const std::string utf8 = "\xc3\xa9\xc5\x81";
    std::array<std::uint8_t, 32> expected{};
    EVP_Digest(utf8.data(), utf8.size(), expected.data(), nullptr, EVP_sha256(), nullptr);
    EXPECT_EQ(keyStringDigest(key), expected);
}

TEST(KeyStringDigest, SeesWholeCharactersAndTrailingZeros) {
    EXPECT_NE(keyStringDigest(u"\u0141"), keyStringDigest(u"\u0041"));
    EXPECT_NE(keyStringDigest(std::u16string(u"ab\0", 3)), keyStringDigest(u"ab"));
}

} // namespace
} // namespace bvlc
