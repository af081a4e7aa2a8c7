/*
 * Checks how AdsImageData reads update-info files, from intact ones to damaged ones. A file is a
 * clear header of magic and salt, followed by an AES-enciphered zlib stream that holds the encoded
 * payload. Good files come from buildUpdateInfoFile, while the frame helpers wrap hand-made bytes
 * at the compressed or payload layer, so a fault can be placed in one layer with the outer ones
 * intact. A rejected file must leave the reader's earlier content as it was, except that a wrong
 * section count still hands over version and flags.
 */
#include "core/crypto/byte_io.h"
#include "core/crypto/crypto_aes.h"
#include "core/crypto/salted_key.h"
#include "core/crypto/zlib_codec.h"
#include "core/update/ads_image_data.h"
#include "core/update/update_info_file.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace bvlc {
namespace {

constexpr std::uint64_t Salt = 0x0123456789ABCDEFull;

ByteVector bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Fills all five sections with distinct content, so that swapped sections would show. The texts
// mix a byte order mark, CRLF, LF and a lone CR to exercise line splitting as well.
UpdateInfoPayload fullPayload() {
    UpdateInfoPayload payload;
    payload.version = 0x01020305;
    payload.flags = 0x87;
    payload.section(UpdSection::ImgGer) = bytes("german picture");
    payload.section(UpdSection::ImgEng) = ByteVector(3000, 0xAB);
    payload.section(UpdSection::TxtGer) = bytes("\xEF\xBB\xBFNeu:\r\n- schneller\r\n");
    payload.section(UpdSection::TxtEng) = bytes("New:\n- faster\rend");
    payload.section(UpdSection::Links) = bytes("https://example.com/de\r\nhttps://example.com/en");
    return payload;
}

// An update-info file whose enciphered part holds `plain` as given (no payload encoding), so tests
// can frame arbitrary compressed or raw bytes.
ByteVector frameCompressed(const ByteVector& compressed, std::uint64_t salt = Salt) {
    ByteVector file;
    appendLittleEndian(file, UpdateInfoMagic);
    // The salt is stored in the clear because the reader needs it to derive the key for what
    // follows.
    appendLittleEndian(file, salt);
    encryptStreamAes(compressed, file, buildSaltedKey(salt), AESKeySize::Ks256);
    return file;
}

// Compresses and enciphers payload bytes correctly, so a rejection must come from parsing the
// payload itself.
ByteVector framePayloadBytes(const ByteVector& payloadBytes) {
    return frameCompressed(zlibCompress(payloadBytes));
}

TEST(UpdateInfoReader, RoundTripsEveryField) {
    const auto payload = fullPayload();
    AdsImageData reader;
    ASSERT_TRUE(reader.loadUpdFileFromStream(buildUpdateInfoFile(payload, Salt)));

    EXPECT_EQ(reader.getUpdVersion(), 0x01020305u);
    EXPECT_EQ(reader.getFlags(), 0x87u);
    for (std::size_t i = 0; i < UpdSectionCount; ++i) {
        // The cast relies on the UpdSection values running from 0 without gaps, in the order of
        // payload.sections.
        EXPECT_EQ(reader.section(static_cast<UpdSection>(i)), payload.sections[i]) << "section " << i;
    }
    // The byte order mark is not part of the first line, and the final CRLF adds no empty line.
    EXPECT_EQ(reader.getUpdateText(true), (std::vector<std::string>{"Neu:", "- schneller"}));
    EXPECT_EQ(reader.getUpdateText(false), (std::vector<std::string>{"New:", "- faster", "end"}));
    EXPECT_EQ(reader.getUpdateLink(true), "https://example.com/de");
    EXPECT_EQ(reader.getUpdateLink(false), "https://example.com/en");
}

TEST(UpdateInfoReader, FreshObjectHoldsNothing) {
    AdsImageData reader;
    EXPECT_EQ(reader.getUpdVersion(), 0u);
    EXPECT_EQ(reader.getFlags(), 0u);
    EXPECT_TRUE(reader.getUpdateText(true).empty());
    EXPECT_EQ(reader.getUpdateLink(true), "");
    EXPECT_EQ(reader.getUpdateLink(false), "");
}

TEST(UpdateInfoReader, FileWithEmptySectionsReads) {
    UpdateInfoPayload payload = fullPayload();
    payload.section(UpdSection::ImgGer).clear();
    AdsImageData reader;
    ASSERT_TRUE(reader.loadUpdFileFromStream(buildUpdateInfoFile(payload, Salt)));
    EXPECT_TRUE(reader.section(UpdSection::ImgGer).empty());
    EXPECT_EQ(reader.section(UpdSection::ImgEng), payload.section(UpdSection::ImgEng));
    // A German interface falls back to the English picture.
    EXPECT_EQ(reader.pictureFor(true), payload.section(UpdSection::ImgEng));
}

TEST(UpdateInfoReader, LinksByLineCount) {
    struct Case {
        std::string links;
        std::string german, english, pictureGerman, pictureEnglish;
    };
    // A single line serves as the German text link but gives no picture link. From two lines on,
    // the first is German and the second English for both uses, and a third is ignored. An empty
    // first line still holds its place, so "\r\nB" leaves German empty.
    const Case cases[] = {
        {"", "", "", "", ""},           {"https://only.example/", "https://only.example/", "", "", ""},
        {"A\r\nB", "A", "B", "A", "B"}, {"A\nB\nC", "A", "B", "A", "B"},
        {"\r\nB", "", "B", "", "B"},
    };
    for (const auto& c : cases) {
        UpdateInfoPayload payload;
        payload.section(UpdSection::Links) = bytes(c.links);
        AdsImageData reader;
        ASSERT_TRUE(reader.loadUpdFileFromStream(buildUpdateInfoFile(payload, Salt)));
        EXPECT_EQ(reader.getUpdateLink(true), c.german) << c.links;
        EXPECT_EQ(reader.getUpdateLink(false), c.english) << c.links;
        EXPECT_EQ(reader.pictureLinkFor(true), c.pictureGerman) << c.links;
        EXPECT_EQ(reader.pictureLinkFor(false), c.pictureEnglish) << c.links;
    }
}

// Loads `file` into a reader that already holds a good file: a failed load must change nothing.
void expectRejectedKeepingOldContent(const ByteVector& file, const char* what) {
    const auto good = fullPayload();
    AdsImageData reader;
    ASSERT_TRUE(reader.loadUpdFileFromStream(buildUpdateInfoFile(good, Salt)));
    EXPECT_FALSE(reader.loadUpdFileFromStream(file)) << what;
    EXPECT_EQ(reader.getUpdVersion(), good.version) << what;
    EXPECT_EQ(reader.getFlags(), good.flags) << what;
    EXPECT_EQ(reader.section(UpdSection::Links), good.section(UpdSection::Links)) << what;

    // A fresh reader shows that nothing from the rejected file leaks in, which the preloaded one
    // could hide, as most damaged files here derive from the same payload.
    AdsImageData fresh;
    EXPECT_FALSE(fresh.loadUpdFileFromStream(file)) << what;
    EXPECT_EQ(fresh.getUpdVersion(), 0u) << what;
    EXPECT_EQ(fresh.getFlags(), 0u) << what;
    EXPECT_TRUE(fresh.section(UpdSection::ImgEng).empty()) << what;
}

TEST(UpdateInfoReader, UnreadableAndDamagedFilesChangeNothing) {
    const auto good = buildUpdateInfoFile(fullPayload(), Salt);
    ByteVector otherMagic = good;
    // Index 3 is the last byte of the magic; salt and enciphered data stay valid.
    otherMagic[3] = '2';
    ByteVector otherKey; // a valid header over data enciphered with another salt's key
    appendLittleEndian(otherKey, UpdateInfoMagic);
    appendLittleEndian(otherKey, Salt);
    encryptStreamAes(zlibCompress(encodeUpdateInfoPayload(fullPayload())), otherKey, buildSaltedKey(Salt + 1),
                     AESKeySize::Ks256);
    auto payloadBytes = encodeUpdateInfoPayload(fullPayload());
    ByteVector sectionPastEnd = payloadBytes;
    // With one byte gone, the last section's stated length reaches one byte past the end of the
    // payload.
    sectionPastEnd.resize(sectionPastEnd.size() - 1);
    ByteVector hugeLength = encodeUpdateInfoPayload(UpdateInfoPayload{});
    // Version and flags take the first 12 bytes and the section count the next 4, so index 16
    // starts the first section's length. It becomes 0xFFFFFFFF, which must be refused without
    // wrapping an offset or reserving that much memory.
    hugeLength[16] = hugeLength[17] = hugeLength[18] = hugeLength[19] = 0xFF;
    auto compressed = zlibCompress(payloadBytes);
    // A zlib stream ends in a 4-byte checksum, so cutting 5 bytes also removes compressed data.
    ByteVector cutCompressed(compressed.begin(), compressed.end() - 5);
    ByteVector flippedCompressed = compressed;
    // Damage in the middle leaves the zlib header intact, so it comes to light only while
    // inflating or at the checksum.
    flippedCompressed[compressed.size() / 2] ^= 0x5A;
    // 16 bytes is the length of one AES block.
    ByteVector cutCipher(good.begin(), good.end() - 16);

    // The header is 12 bytes, 4 of magic and 8 of salt: 11 bytes cut it short, and 12 leave
    // nothing to decipher.
    const std::pair<ByteVector, const char*> cases[] = {
        {{}, "empty file"},
        {ByteVector(good.begin(), good.begin() + 11), "shorter than the header"},
        {otherMagic, "other magic"},
        {otherKey, "other key material"},
        {ByteVector(good.begin(), good.begin() + 12), "header only"},
        {framePayloadBytes(sectionPastEnd), "section past the end"},
        {framePayloadBytes(hugeLength), "section length 4 GiB"},
        {framePayloadBytes(bytes("12345")), "payload ends inside the version"},
        {frameCompressed(cutCompressed), "compressed data cut short"},
        {frameCompressed(flippedCompressed), "compressed data damaged"},
        {frameCompressed(bytes("not zlib at all")), "not compressed"},
        {cutCipher, "cipher blocks cut short"},
    };
    for (const auto& [file, what] : cases) {
        expectRejectedKeepingOldContent(file, what);
    }
}

TEST(UpdateInfoReader, WrongSectionCountStillTakesVersionAndFlags) {
    for (std::uint32_t count : {0u, 4u, 6u}) {
        auto payloadBytes = encodeUpdateInfoPayload(fullPayload());
        // Byte 12 is the low byte of the little-endian count. The right value is 5, so the higher
        // bytes are already zero.
        payloadBytes[12] = static_cast<std::uint8_t>(count);
        AdsImageData reader;
        // Loading reports failure although version and flags have been taken over, so callers
        // cannot read false as "nothing changed".
        EXPECT_FALSE(reader.loadUpdFileFromStream(framePayloadBytes(payloadBytes))) << count;
        EXPECT_EQ(reader.getUpdVersion(), 0x01020305u) << count;
        EXPECT_EQ(reader.getFlags(), 0x87u) << count;
        EXPECT_TRUE(reader.section(UpdSection::Links).empty()) << count;
    }
    // A payload that ends right before the count behaves the same.
    auto headerOnly = encodeUpdateInfoPayload(fullPayload());
    headerOnly.resize(12);
    AdsImageData reader;
    EXPECT_FALSE(reader.loadUpdFileFromStream(framePayloadBytes(headerOnly)));
    EXPECT_EQ(reader.getUpdVersion(), 0x01020305u);
}

TEST(UpdateInfoReader, InflatedSizeIsBounded) {
    // A small file that would inflate past the limit is refused, not inflated into memory.
    UpdateInfoPayload payload;
    // The zeros alone reach the limit; the payload's own header and length fields push the
    // inflated size past it.
    payload.section(UpdSection::ImgEng) = ByteVector(MaxUpdateInfoBytes, 0);
    const auto compressed = zlibCompress(encodeUpdateInfoPayload(payload), 1);
    // Makes sure the file itself is small, so that the test is about the inflated size.
    ASSERT_LT(compressed.size(), 512u * 1024);
    AdsImageData reader;
    EXPECT_FALSE(reader.loadUpdFileFromStream(frameCompressed(compressed)));
    EXPECT_EQ(reader.getUpdVersion(), 0u);
}

TEST(UpdateInfoReader, LoadsFromFileAndRefusesMissingOrFolder) {
    test::TempEnvironment env;
    const auto path = env.root() / "LCupdates.cdb";
    const auto file = buildUpdateInfoFile(fullPayload(), Salt);
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    AdsImageData reader;
    EXPECT_TRUE(reader.loadUpdFile(path));
    EXPECT_EQ(reader.getUpdVersion(), 0x01020305u);

    AdsImageData other;
    EXPECT_FALSE(other.loadUpdFile(env.root() / "missing.cdb"));
    EXPECT_FALSE(other.loadUpdFile(env.root()));
    EXPECT_EQ(other.getUpdVersion(), 0u);
}

TEST(UpdateInfoReader, FlagsAndVersionMeaning) {
    UpdateInfoPayload payload;
    payload.version = 0x01020300;
    payload.flags = 0xFFFFFFFFFFFFFF05ull; // bits above 7 carry no meaning but are kept
    AdsImageData reader;
    ASSERT_TRUE(reader.loadUpdFileFromStream(buildUpdateInfoFile(payload, Salt)));
    EXPECT_EQ(reader.getUpdVersion() >> 24, 1u);
    // The shift binds tighter than &, so this takes the second byte from the top.
    EXPECT_EQ(reader.getUpdVersion() >> 16 & 0xFF, 2u);
    EXPECT_EQ(reader.getUpdVersion() >> 8 & 0xFF, 3u);
    EXPECT_EQ(reader.getUpdVersion() & 0xFF, 0u);
    EXPECT_EQ(reader.getFlags(), 0xFFFFFFFFFFFFFF05ull);
}

} // namespace
} // namespace bvlc
