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

constexpr std::uint64_t kSalt = 0x0123456789ABCDEFull;

ByteVector Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TUpdateInfoPayload FullPayload() {
    TUpdateInfoPayload payload;
    payload.version = 0x01020305;
    payload.flags = 0x87;
    payload.section(UpdSection::ImgGer) = Bytes("german picture");
    payload.section(UpdSection::ImgEng) = ByteVector(3000, 0xAB);
    payload.section(UpdSection::TxtGer) = Bytes("\xEF\xBB\xBFNeu:\r\n- schneller\r\n");
    payload.section(UpdSection::TxtEng) = Bytes("New:\n- faster\rend");
    payload.section(UpdSection::Links) = Bytes("https://example.com/de\r\nhttps://example.com/en");
    return payload;
}

// An update-info file whose enciphered part holds `plain` as given (no payload encoding), so tests
// can frame arbitrary compressed or raw bytes.
ByteVector FrameCompressed(const ByteVector& compressed, std::uint64_t salt = kSalt) {
    ByteVector file;
    AppendLittleEndian(file, kUpdateInfoMagic);
    AppendLittleEndian(file, salt);
    EncryptStreamAES(compressed, file, BuildSaltedKey(salt), TAESKeySize::ks256);
    return file;
}

ByteVector FramePayloadBytes(const ByteVector& payloadBytes) {
    return FrameCompressed(ZlibCompress(payloadBytes));
}

TEST(UpdateInfoReader, RoundTripsEveryField) {
    const auto payload = FullPayload();
    TAdsImageData reader;
    ASSERT_TRUE(reader.LoadUpdFileFromStream(BuildUpdateInfoFile(payload, kSalt)));

    EXPECT_EQ(reader.GetUpdVersion(), 0x01020305u);
    EXPECT_EQ(reader.GetFlags(), 0x87u);
    for (std::size_t i = 0; i < kUpdSectionCount; ++i) {
        EXPECT_EQ(reader.Section(static_cast<UpdSection>(i)), payload.sections[i]) << "section " << i;
    }
    EXPECT_EQ(reader.GetUpdateText(true), (std::vector<std::string>{"Neu:", "- schneller"}));
    EXPECT_EQ(reader.GetUpdateText(false), (std::vector<std::string>{"New:", "- faster", "end"}));
    EXPECT_EQ(reader.GetUpdateLink(true), "https://example.com/de");
    EXPECT_EQ(reader.GetUpdateLink(false), "https://example.com/en");
}

TEST(UpdateInfoReader, FreshObjectHoldsNothing) {
    TAdsImageData reader;
    EXPECT_EQ(reader.GetUpdVersion(), 0u);
    EXPECT_EQ(reader.GetFlags(), 0u);
    EXPECT_TRUE(reader.GetUpdateText(true).empty());
    EXPECT_EQ(reader.GetUpdateLink(true), "");
    EXPECT_EQ(reader.GetUpdateLink(false), "");
}

TEST(UpdateInfoReader, FileWithEmptySectionsReads) {
    TUpdateInfoPayload payload = FullPayload();
    payload.section(UpdSection::ImgGer).clear();
    TAdsImageData reader;
    ASSERT_TRUE(reader.LoadUpdFileFromStream(BuildUpdateInfoFile(payload, kSalt)));
    EXPECT_TRUE(reader.Section(UpdSection::ImgGer).empty());
    EXPECT_EQ(reader.Section(UpdSection::ImgEng), payload.section(UpdSection::ImgEng));
    // A German interface falls back to the English picture.
    EXPECT_EQ(reader.PictureFor(true), payload.section(UpdSection::ImgEng));
}

TEST(UpdateInfoReader, LinksByLineCount) {
    struct Case {
        std::string links;
        std::string german, english, pictureGerman, pictureEnglish;
    };
    const Case cases[] = {
        {"", "", "", "", ""},           {"https://only.example/", "https://only.example/", "", "", ""},
        {"A\r\nB", "A", "B", "A", "B"}, {"A\nB\nC", "A", "B", "A", "B"},
        {"\r\nB", "", "B", "", "B"},
    };
    for (const auto& c : cases) {
        TUpdateInfoPayload payload;
        payload.section(UpdSection::Links) = Bytes(c.links);
        TAdsImageData reader;
        ASSERT_TRUE(reader.LoadUpdFileFromStream(BuildUpdateInfoFile(payload, kSalt)));
        EXPECT_EQ(reader.GetUpdateLink(true), c.german) << c.links;
        EXPECT_EQ(reader.GetUpdateLink(false), c.english) << c.links;
        EXPECT_EQ(reader.PictureLinkFor(true), c.pictureGerman) << c.links;
        EXPECT_EQ(reader.PictureLinkFor(false), c.pictureEnglish) << c.links;
    }
}

// Loads `file` into a reader that already holds a good file: a failed load must change nothing.
void ExpectRejectedKeepingOldContent(const ByteVector& file, const char* what) {
    const auto good = FullPayload();
    TAdsImageData reader;
    ASSERT_TRUE(reader.LoadUpdFileFromStream(BuildUpdateInfoFile(good, kSalt)));
    EXPECT_FALSE(reader.LoadUpdFileFromStream(file)) << what;
    EXPECT_EQ(reader.GetUpdVersion(), good.version) << what;
    EXPECT_EQ(reader.GetFlags(), good.flags) << what;
    EXPECT_EQ(reader.Section(UpdSection::Links), good.section(UpdSection::Links)) << what;

    TAdsImageData fresh;
    EXPECT_FALSE(fresh.LoadUpdFileFromStream(file)) << what;
    EXPECT_EQ(fresh.GetUpdVersion(), 0u) << what;
    EXPECT_EQ(fresh.GetFlags(), 0u) << what;
    EXPECT_TRUE(fresh.Section(UpdSection::ImgEng).empty()) << what;
}

TEST(UpdateInfoReader, UnreadableAndDamagedFilesChangeNothing) {
    const auto good = BuildUpdateInfoFile(FullPayload(), kSalt);
    ByteVector otherMagic = good;
    otherMagic[3] = '2';
    ByteVector otherKey; // a valid header over data enciphered with another salt's key
    AppendLittleEndian(otherKey, kUpdateInfoMagic);
    AppendLittleEndian(otherKey, kSalt);
    EncryptStreamAES(ZlibCompress(EncodeUpdateInfoPayload(FullPayload())), otherKey,
                     BuildSaltedKey(kSalt + 1), TAESKeySize::ks256);
    auto payloadBytes = EncodeUpdateInfoPayload(FullPayload());
    ByteVector sectionPastEnd = payloadBytes;
    sectionPastEnd.resize(sectionPastEnd.size() - 1);
    ByteVector hugeLength = EncodeUpdateInfoPayload(TUpdateInfoPayload{});
    hugeLength[16] = hugeLength[17] = hugeLength[18] = hugeLength[19] = 0xFF;
    auto compressed = ZlibCompress(payloadBytes);
    ByteVector cutCompressed(compressed.begin(), compressed.end() - 5);
    ByteVector flippedCompressed = compressed;
    flippedCompressed[compressed.size() / 2] ^= 0x5A;
    ByteVector cutCipher(good.begin(), good.end() - 16);

    const std::pair<ByteVector, const char*> cases[] = {
        {{}, "empty file"},
        {ByteVector(good.begin(), good.begin() + 11), "shorter than the header"},
        {otherMagic, "other magic"},
        {otherKey, "other key material"},
        {ByteVector(good.begin(), good.begin() + 12), "header only"},
        {FramePayloadBytes(sectionPastEnd), "section past the end"},
        {FramePayloadBytes(hugeLength), "section length 4 GiB"},
        {FramePayloadBytes(Bytes("12345")), "payload ends inside the version"},
        {FrameCompressed(cutCompressed), "compressed data cut short"},
        {FrameCompressed(flippedCompressed), "compressed data damaged"},
        {FrameCompressed(Bytes("not zlib at all")), "not compressed"},
        {cutCipher, "cipher blocks cut short"},
    };
    for (const auto& [file, what] : cases) {
        ExpectRejectedKeepingOldContent(file, what);
    }
}

TEST(UpdateInfoReader, WrongSectionCountStillTakesVersionAndFlags) {
    for (std::uint32_t count : {0u, 4u, 6u}) {
        auto payloadBytes = EncodeUpdateInfoPayload(FullPayload());
        payloadBytes[12] = static_cast<std::uint8_t>(count);
        TAdsImageData reader;
        EXPECT_FALSE(reader.LoadUpdFileFromStream(FramePayloadBytes(payloadBytes))) << count;
        EXPECT_EQ(reader.GetUpdVersion(), 0x01020305u) << count;
        EXPECT_EQ(reader.GetFlags(), 0x87u) << count;
        EXPECT_TRUE(reader.Section(UpdSection::Links).empty()) << count;
    }
    // A payload that ends right before the count behaves the same.
    auto headerOnly = EncodeUpdateInfoPayload(FullPayload());
    headerOnly.resize(12);
    TAdsImageData reader;
    EXPECT_FALSE(reader.LoadUpdFileFromStream(FramePayloadBytes(headerOnly)));
    EXPECT_EQ(reader.GetUpdVersion(), 0x01020305u);
}

TEST(UpdateInfoReader, InflatedSizeIsBounded) {
    // A small file that would inflate past the limit is refused, not inflated into memory.
    TUpdateInfoPayload payload;
    payload.section(UpdSection::ImgEng) = ByteVector(kMaxUpdateInfoBytes, 0);
    const auto compressed = ZlibCompress(EncodeUpdateInfoPayload(payload), 1);
    ASSERT_LT(compressed.size(), 512u * 1024);
    TAdsImageData reader;
    EXPECT_FALSE(reader.LoadUpdFileFromStream(FrameCompressed(compressed)));
    EXPECT_EQ(reader.GetUpdVersion(), 0u);
}

TEST(UpdateInfoReader, LoadsFromFileAndRefusesMissingOrFolder) {
    test::TempEnvironment env;
    const auto path = env.root() / "LCupdates.cdb";
    const auto file = BuildUpdateInfoFile(FullPayload(), kSalt);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    TAdsImageData reader;
    EXPECT_TRUE(reader.LoadUpdFile(path));
    EXPECT_EQ(reader.GetUpdVersion(), 0x01020305u);

    TAdsImageData other;
    EXPECT_FALSE(other.LoadUpdFile(env.root() / "missing.cdb"));
    EXPECT_FALSE(other.LoadUpdFile(env.root()));
    EXPECT_EQ(other.GetUpdVersion(), 0u);
}

TEST(UpdateInfoReader, FlagsAndVersionMeaning) {
    TUpdateInfoPayload payload;
    payload.version = 0x01020300;
    payload.flags = 0xFFFFFFFFFFFFFF05ull; // bits above 7 carry no meaning but are kept
    TAdsImageData reader;
    ASSERT_TRUE(reader.LoadUpdFileFromStream(BuildUpdateInfoFile(payload, kSalt)));
    EXPECT_EQ(reader.GetUpdVersion() >> 24, 1u);
    EXPECT_EQ(reader.GetUpdVersion() >> 16 & 0xFF, 2u);
    EXPECT_EQ(reader.GetUpdVersion() >> 8 & 0xFF, 3u);
    EXPECT_EQ(reader.GetUpdVersion() & 0xFF, 0u);
    EXPECT_EQ(reader.GetFlags(), 0xFFFFFFFFFFFFFF05ull);
}

} // namespace
} // namespace bvlc
