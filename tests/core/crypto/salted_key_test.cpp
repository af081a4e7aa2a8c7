#include "core/crypto/salted_key.h"

#include "core/crypto/aes_stream.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

const KeyMaterial& material() {
    return builtInKeyMaterial();
}

char16_t tableEntry(std::size_t i) {
    return material().saltTable[static_cast<unsigned char>(material().indexString[i % 23])];
}

TEST(BuildSaltedKey, FollowsTableIndexStringAndSaltBytes) {
    const std::uint64_t salt = 0x8877665544332211ull;
    const std::u16string key = buildSaltedKey(salt);
    ASSERT_EQ(key.size(), 64u);
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto saltByte = static_cast<char16_t>(0x11 * ((i % 8) + 1));
        EXPECT_EQ(key[i], tableEntry(i) ^ saltByte) << i;
        EXPECT_LE(key[i], 0xff);
    }
}

TEST(BuildSaltedKey, ZeroSaltRepeatsWithTheIndexString) {
    const std::u16string key = buildSaltedKey(0);
    for (std::size_t i = 23; i < key.size(); ++i) {
        EXPECT_EQ(key[i], key[i - 23]) << i;
    }
}

TEST(BuildSaltedKey, EachSaltByteChangesItsOwnCharacters) {
    const std::u16string base = buildSaltedKey(0);
    const std::u16string changed = buildSaltedKey(0x0000000000ff0000ull);
    for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(base[i] != changed[i], i % 8 == 2) << i;
    }
}

TEST(BuildSaltedKey, OtherKeyMaterialGivesAnotherKey) {
    KeyMaterial other = material();
    std::swap(other.saltTable[static_cast<unsigned char>(other.indexString[0])], other.saltTable[0]);
    ASSERT_TRUE(isValidKeyMaterial(other));
    EXPECT_NE(buildSaltedKey(42, other), buildSaltedKey(42));
}

TEST(BuildSaltedKey, KeyWithCharacterZeroServesTheStream) {
    // Choosing salt byte 0 equal to the first table entry makes character 0 of the key zero.
    const std::uint64_t salt = tableEntry(0);
    const std::u16string key = buildSaltedKey(salt);
    ASSERT_EQ(key[0], u'\0');
    ASSERT_EQ(key.size(), 64u);

    const std::vector<std::uint8_t> plain = {1, 2, 3, 4, 5};
    std::vector<std::uint8_t> stream;
    ASSERT_TRUE(encryptStreamAes(plain, stream, key, AESKeySize::Ks256));
    std::vector<std::uint8_t> back;
    EXPECT_EQ(decryptStreamAes(stream, back, key, AESKeySize::Ks256), AESDecryptResult::Deciphered);
    EXPECT_EQ(back, plain);
}

TEST(KeyMaterial, BuiltInSetIsValidAndInvalidSetsAreSeen) {
    EXPECT_TRUE(isValidKeyMaterial(material()));

    KeyMaterial duplicate = material();
    duplicate.saltTable[1] = duplicate.saltTable[0];
    EXPECT_FALSE(isValidKeyMaterial(duplicate));

    KeyMaterial unprintable = material();
    unprintable.indexString[5] = '\n';
    EXPECT_FALSE(isValidKeyMaterial(unprintable));
}

} // namespace
} // namespace bvlc
