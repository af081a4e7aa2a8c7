#include "core/crypto/aes_key_from_string.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

TEST(KeyFromString, LongerStringIsFoldedWithXor) {
    std::u16string key;
    for (char16_t i = 0; i < 17; ++i) {
        key.push_back(static_cast<char16_t>(0x10 + i));
    }
    const auto bytes = keyFromString128(key);
    EXPECT_EQ(bytes[0], 0x10 ^ 0x20);
    for (std::size_t i = 1; i < 16; ++i) {
        EXPECT_EQ(bytes[i], 0x10 + i) << i;
    }
}

TEST(KeyFromString, SixtyFourCharactersFoldTwiceUnder256) {
    std::u16string key;
    for (char16_t i = 0; i < 64; ++i) {
        key.push_back(static_cast<char16_t>(i * 7 + 3));
    }
    const auto bytes = keyFromString256(key);
    for (std::size_t j = 0; j < 32; ++j) {
        EXPECT_EQ(bytes[j], static_cast<std::uint8_t>((key[j] ^ key[j + 32]) & 0xff)) << j;
    }
}

TEST(KeyFromString, ShorterStringIsRepeated) {
    const std::u16string key = u"ABCDE";
    const auto bytes = keyFromString128(key);
    const std::string expected = "ABCDEABCDEABCDEA";
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(bytes[i], static_cast<std::uint8_t>(expected[i])) << i;
    }
}

TEST(KeyFromString, StringOfKeyLengthIsTakenAsIs) {
    const std::u16string key = u"abcdefghijklmnopqrstuvwx";
    const auto bytes = keyFromString192(key);
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(bytes[i], key[i]) << i;
    }
}

TEST(KeyFromString, OnlyTheLowByteOfACharacterCounts) {
    EXPECT_EQ(keyFromString128(u"\u0141\u2062"), keyFromString128(u"\u0041\u0062"));
    EXPECT_EQ(keyFromString256(u"\u00e9"), keyFromString256(u"\u01e9"));
}

TEST(KeyFromString, CharacterZeroIsPartOfTheString) {
    const std::u16string withZero(u"ab\0c", 4);
    const auto bytes = keyFromString128(withZero);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 'c');
    EXPECT_EQ(bytes[4], 'a');
    EXPECT_NE(bytes, keyFromString128(u"ab"));
}

TEST(KeyFromString, EmptyStringGivesZeroKey) {
    EXPECT_EQ(keyFromString128(u""), AESKey128{});
    EXPECT_EQ(keyFromString256(u""), AESKey256{});
}

} // namespace
} // namespace bvlc
