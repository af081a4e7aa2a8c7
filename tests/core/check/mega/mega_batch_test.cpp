#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_folder.h"
#include "core/check/mega/mega_key.h"
#include "core/check/mega/mega_link.h"
#include "support/fake_mega_api.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>

namespace bvlc {
namespace {

using test::MegaKey16;
using test::MegaKey32;

constexpr const char* Domain = "userstorage.mega.test";

MegaKey32 sampleFileKey() {
    MegaKey32 key{};
    std::iota(key.begin(), key.end(), std::uint8_t{7});
    return key;
}

MegaKey16 sampleFolderKey() {
    MegaKey16 key{};
    std::iota(key.begin(), key.end(), std::uint8_t{101});
    return key;
}

MegaFileAnswer liveFile(std::int64_t size, std::string attributes) {
    MegaFileAnswer answer;
    answer.kind = MegaFileAnswer::Kind::File;
    answer.size = size;
    answer.attributes = std::move(attributes);
    return answer;
}

MegaLink fileLink(std::string key) {
    return MegaLink{MegaLinkKind::File, "AbCd1234", std::move(key), {}};
}

TEST(MegaLinkParseTest, FileAndFolderFormsOldAndNew) {
    struct Case {
        const char* link;
        MegaLinkKind kind;
        const char* id;
        const char* key;
        const char* node;
    };
    const Case cases[] = {
        {"https://mega.nz/file/AbCd1234#KeyKey", MegaLinkKind::File, "AbCd1234", "KeyKey", ""},
        {"https://mega.nz/file/AbCd1234", MegaLinkKind::File, "AbCd1234", "", ""},
        {"https://MEGA.NZ/#!AbCd1234!KeyKey", MegaLinkKind::File, "AbCd1234", "KeyKey", ""},
        {"https://mega.nz/folder/Fold1234#FKey", MegaLinkKind::Folder, "Fold1234", "FKey", ""},
        {"https://mega.nz/#F!Fold1234!FKey", MegaLinkKind::Folder, "Fold1234", "FKey", ""},
        {"https://mega.nz/folder/Fold1234#FKey/file/Node5678", MegaLinkKind::NodeInFolder, "Fold1234", "FKey",
         "Node5678"},
        {"https://mega.nz/folder/Fold1234#FKey/folder/Sub9", MegaLinkKind::NodeInFolder, "Fold1234", "FKey",
         "Sub9"},
        {"https://mega.nz/#F!Fold1234!FKey!Node5678", MegaLinkKind::NodeInFolder, "Fold1234", "FKey",
         "Node5678"},
        {"https://example.com/go?to=https://mega.nz/folder/Fold1234#FKey", MegaLinkKind::Folder, "Fold1234",
         "FKey", ""},
        {"https://mega.nz/folder/", MegaLinkKind::Folder, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const MegaLink parsed = parseMegaLink(c.link);
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.id, c.id);
        EXPECT_EQ(parsed.key, c.key);
        EXPECT_EQ(parsed.node, c.node);
    }
}

TEST(MegaKeyTest, Base64UrlAndFolding) {
    EXPECT_EQ(decodeBase64Url("TWVHQQ"), (std::vector<std::uint8_t>{'M', 'e', 'G', 'A'}));
    EXPECT_EQ(decodeBase64Url("TWVHQQ=="), (std::vector<std::uint8_t>{'M', 'e', 'G', 'A'}));
    EXPECT_EQ(decodeBase64Url("-_-_"), decodeBase64Url("+/+/"));
    EXPECT_FALSE(decodeBase64Url("TWVHQ"));   // a length no encoder gives
    EXPECT_FALSE(decodeBase64Url("TW\"HQQ")); // not the alphabet
    const MegaKey32 fileKey = sampleFileKey();
    const auto folded = megaFileKeyOf(test::base64UrlEncode(fileKey));
    ASSERT_TRUE(folded);
    EXPECT_EQ(*folded, test::foldFileKey(fileKey));
    EXPECT_FALSE(megaFileKeyOf(test::base64UrlEncode(sampleFolderKey())));
    EXPECT_FALSE(megaFolderKeyOf(test::base64UrlEncode(fileKey)));
}

// Attributes made by the test's own OpenSSL calls, read back by the code under test.
TEST(MegaNameTest, TheLinksKeyRevealsTheNameOrSaysWhyNot) {
    const MegaKey32 fileKey = sampleFileKey();
    const std::string key = test::base64UrlEncode(fileKey);
    const MegaKey16 aesKey = test::foldFileKey(fileKey);
    MegaKey32 otherKey = fileKey;
    otherKey[3] ^= 0x40;
    const std::string wrongKey = test::base64UrlEncode(otherKey);
    const std::string attributes = test::encryptAttributes(R"({"n":"Holiday 2026.mp4","c":"x"})", aesKey);
    const std::string hugeName =
        test::encryptAttributes(R"({"n":")" + std::string(10 << 20, 'a') + "\"}", aesKey);
    struct Case {
        const char* what;
        std::string attributes;
        std::string key;
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"right key", attributes, key, "Holiday 2026.mp4", ""},
        {"no key", attributes, "", "", "key-missing"},
        {"wrong key", attributes, wrongKey, "", "key-does-not-fit"},
        {"key of 16 bytes", attributes, test::base64UrlEncode(aesKey), "", "key-does-not-fit"},
        {"key not base64url", attributes, "not*a*key", "", "key-does-not-fit"},
        {"attributes not base64url", "Zm9v\"YmFy", key, "", "name-unreadable"},
        {"attributes not whole blocks", attributes.substr(0, 20), key, "", "name-unreadable"},
        {"no attributes", "", key, "", "name-unreadable"},
        {"broken JSON after MEGA{", test::encryptAttributes(R"({"n":"cut)", aesKey), key, "",
         "name-unreadable"},
        {"no n", test::encryptAttributes(R"({"c":"x"})", aesKey), key, "", ""},
        {"control characters", test::encryptAttributes(R"({"n":"a\nb"})", aesKey), key, "a\\x0Ab", ""},
        {"ten megabyte name", hugeName, key, "", "name-unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeResult result = megaFileResult(liveFile(1234, c.attributes), fileLink(c.key));
        EXPECT_EQ(result.status, 200);
        EXPECT_EQ(result.decidedVerdict, LinkVerdict::Ok);
        EXPECT_EQ(result.fileSize, 1234);
        EXPECT_EQ(result.fileName, c.name);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.hoster, "MEGA");
        EXPECT_NE(result.evidence.find("1234 bytes"), std::string::npos) << result.evidence;
    }
    const ProbeResult wrong = megaFileResult(liveFile(1, attributes), fileLink(wrongKey));
    EXPECT_NE(wrong.evidence.find("wrong key"), std::string::npos) << wrong.evidence;
}

TEST(MegaBatchTest, BodyHoldsEveryIdAsAJsonString) {
    const std::vector<std::string> ids{"AbCd1234", R"(quo"te)", R"(back\slash)", R"(x"},{"a":"d)",
                                       "bad\xFFutf8"};
    const auto body = nlohmann::json::parse(megaBatchBody(ids));
    ASSERT_EQ(body.size(), ids.size());
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(body[i]["a"], "g");
        EXPECT_EQ(body[i]["p"], ids[i]);
    }
}

TEST(MegaBatchTest, AnswersSplitByPositionOrFailTheBatch) {
    struct Case {
        std::string answer;
        std::size_t commands;
        std::vector<MegaFileAnswer::Kind> kinds; // empty: the batch fails
        std::optional<std::int64_t> requestError;
    };
    using Kind = MegaFileAnswer::Kind;
    const std::string live = R"({"s":5,"at":"x","g":"https://gfs1.userstorage.mega.test/dl/1"})";
    const Case cases[] = {
        {"[" + live + ",-9,{\"e\":-16,\"l\":2}]", 3, {Kind::File, Kind::Error, Kind::Error}, {}},
        {"[-9," + live + "]", 2, {Kind::Error, Kind::File}, {}},
        {"[5,\"text\",[1],null]", 4, {Kind::Error, Kind::Unusable, Kind::Unusable, Kind::Unusable}, {}},
        {"[" + live + "]", 2, {}, {}},
        {"[-9,-9,-9]", 2, {}, {}},
        {"-3", 2, {}, -3},
        {"-4", 50, {}, -4},
        {"-9", 1, {Kind::Error}, {}},
        {live, 1, {Kind::File}, {}},
        {live, 2, {}, {}},
        {"<html>busy</html>", 2, {}, {}},
        {"", 2, {}, {}},
        {std::string(100, '[') + std::string(100, ']'), 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.substr(0, 80) + " / " + std::to_string(c.commands));
        const MegaBatchAnswer split = splitMegaBatchAnswer(c.answer, c.commands, Domain);
        EXPECT_EQ(split.failure.has_value(), c.kinds.empty());
        EXPECT_EQ(split.requestError, c.requestError);
        ASSERT_EQ(split.files.size(), c.kinds.size());
        for (std::size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(split.files[i].kind, c.kinds[i]) << i;
    }
}

TEST(MegaBatchTest, ErrorCodesGiveStatusVerdictAndReason) {
    struct Case {
        std::int64_t error;
        std::int64_t linkStatus;
        std::int32_t status;
        std::optional<LinkVerdict> verdict;
        std::string reason;
        RetryHint retry = RetryHint::None; // what the run makes of it: a rate limit, a retry
    };
    const Case cases[] = {
        {-9, 0, 404, LinkVerdict::Dead, "not-found"},
        {-16, 0, 404, LinkVerdict::Dead, "taken-down"},
        {0, 1, 404, LinkVerdict::Dead, "deleted"},
        {-16, 2, 404, LinkVerdict::Dead, "taken-down"},
        {-3, 0, 0, LinkVerdict::TryLater, "temporarily", RetryHint::Transient},
        {-4, 0, 0, LinkVerdict::TryLater, "rate-limited", RetryHint::Throttled},
        {-11, 0, 0, LinkVerdict::Unavailable, "no-access"},
        {-2, 0, 0, std::nullopt, ""},
        {5, 0, 0, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + " l=" + std::to_string(c.linkStatus));
        MegaFileAnswer answer;
        answer.kind = MegaFileAnswer::Kind::Error;
        answer.error = c.error;
        answer.linkStatus = c.linkStatus;
        const ProbeResult result = megaFileResult(answer, fileLink("key"));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.decidedVerdict, c.verdict);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.retry, c.retry);
        EXPECT_NE(result.evidence.find(std::to_string(c.error)), std::string::npos) << result.evidence;
    }
}

// A folder made the way MEGA's clients make one: node keys enciphered with the folder key.
class MegaFolderTest : public ::testing::Test {
protected:
    std::string node(const std::string& handle, const std::string& parent, int type, std::int64_t size,
                     const std::string& name) const {
        nlohmann::json entry{{"h", handle}, {"p", parent}, {"t", type}, {"ts", 1700000000}};
        if (type == 0) {
            MegaKey32 fileKey = sampleFileKey();
            fileKey[0] = static_cast<std::uint8_t>(handle.size() + size);
            entry["s"] = size;
            entry["k"] = "Root0000:" + test::encryptNodeKey(fileKey.data(), fileKey.size(), m_folderKey);
            entry["a"] =
                test::encryptAttributes(nlohmann::json{{"n", name}}.dump(), test::foldFileKey(fileKey));
        } else {
            MegaKey16 key = handle == "Root0000" ? m_folderKey : sampleFolderKey();
            entry["k"] = "Root0000:" + test::encryptNodeKey(key.data(), key.size(), m_folderKey);
            entry["a"] = test::encryptAttributes(nlohmann::json{{"n", name}}.dump(), key);
        }
        return entry.dump();
    }

    std::string listing() const {
        return "[{\"f\":[" + node("Root0000", "Owner000", 1, 0, "Holiday") + "," +
               node("File0001", "Root0000", 0, 1000000000, "a.mp4") + "," +
               node("Sub00002", "Root0000", 1, 0, "Extras") + "," +
               node("File0003", "Sub00002", 0, 2400000000, "b.mkv") + "],\"ok\":[]}]";
    }

    ProbeResult judge(std::string_view answer, std::string_view link) const {
        return megaFolderResult(answer, parseMegaLink(link));
    }

    std::string link(std::string_view tail = "") const {
        return "https://mega.nz/folder/Fold1234#" + test::base64UrlEncode(m_folderKey) + std::string(tail);
    }

    MegaKey16 m_folderKey = sampleFolderKey();
};

TEST_F(MegaFolderTest, AnExistingFolderGivesItsNameFileCountAndSize) {
    const ProbeResult result = judge(listing(), link());
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.fileName, "Holiday");
    EXPECT_EQ(result.fileSize, 3400000000);
    EXPECT_EQ(result.reason, "");
    EXPECT_NE(result.evidence.find("folder, 2 files, 3.4 GB"), std::string::npos) << result.evidence;
}

TEST_F(MegaFolderTest, NodesInsideTheFolder) {
    struct Case {
        std::string tail;
        std::int32_t status;
        std::string name;
        std::int64_t size;
        std::string reason;
    };
    const Case cases[] = {
        {"/file/File0003", 200, "b.mkv", 2400000000, ""},
        {"/folder/Sub00002", 200, "Extras", 2400000000, ""},
        {"/file/Missing9", 404, "", 0, "not-found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const ProbeResult result = judge(listing(), link(c.tail));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.fileName, c.name);
        EXPECT_EQ(result.fileSize, c.size);
        EXPECT_EQ(result.reason, c.reason);
    }
}

TEST_F(MegaFolderTest, BadKeysAndBadListings) {
    struct Case {
        std::string what;
        std::string answer;
        std::string link;
        std::int32_t status;
        std::string reason;
    };
    MegaKey16 other = m_folderKey;
    other[0] ^= 1;
    const Case cases[] = {
        {"no key", listing(), "https://mega.nz/folder/Fold1234", 200, "key-missing"},
        {"wrong key", listing(), "https://mega.nz/#F!Fold1234!" + test::base64UrlEncode(other), 200,
         "key-does-not-fit"},
        {"missing folder", "[-9]", link(), 404, "not-found"},
        {"bare error", "-9", link(), 404, "not-found"},
        {"taken down", R"([{"e":-16,"l":2}])", link(), 404, "taken-down"},
        {"try again", "[-3]", link(), 0, "temporarily"},
        {"no root", R"([{"f":[{"h":"x","p":"x","t":0}]}])", link(), 0, ""},
        {"not JSON", "<html>", link(), 0, ""},
        {"nodes as numbers", R"([{"f":[1,2,3]}])", link(), 0, ""},
        {"too deep", "[{\"f\":[" + std::string(50, '[') + std::string(50, ']') + "]}]", link(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProbeResult result = judge(c.answer, c.link);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(result.hoster, "MEGA");
    }
}

TEST_F(MegaFolderTest, AListingOfAHundredThousandFiles) {
    std::string answer = "[{\"f\":[" + node("Root0000", "Owner000", 1, 0, "Big");
    for (int i = 0; i < 100000; ++i)
        answer += ",{\"h\":\"F" + std::to_string(i) +
                  "\",\"p\":\"Root0000\",\"t\":0,\"s\":10,\"a\":\"x\",\"k\":\"y\"}";
    answer += "]}]";
    const ProbeResult result = judge(answer, link());
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.fileName, "Big");
    EXPECT_EQ(result.fileSize, 1000000);
    EXPECT_NE(result.evidence.find("100000 files"), std::string::npos) << result.evidence;
}

// Parents that loop are broken once: each file counts once for each folder above it, and the
// tally's work stays linear in the nodes however the parents point.
TEST_F(MegaFolderTest, ParentsThatLoopAreBrokenAndEachFileCountsOnce) {
    const std::string answer = "[{\"f\":[" + node("Root0000", "Owner000", 1, 0, "Holiday") + "," +
                               node("LoopA001", "LoopB002", 1, 0, "A") + "," +
                               node("LoopB002", "LoopA001", 1, 0, "B") + "," +
                               node("File0003", "LoopA001", 0, 500, "c.zip") + "," +
                               node("File0004", "Root0000", 0, 700, "d.zip") + "]}]";
    for (const char* folder : {"/folder/LoopA001", "/folder/LoopB002"}) {
        SCOPED_TRACE(folder);
        const ProbeResult inLoop = judge(answer, link(folder));
        EXPECT_EQ(inLoop.status, 200);
        EXPECT_EQ(inLoop.fileSize, 500);
        EXPECT_NE(inLoop.evidence.find("folder, 1 file, 500 bytes"), std::string::npos) << inLoop.evidence;
    }
    const ProbeResult whole = judge(answer, link());
    EXPECT_NE(whole.evidence.find("folder, 1 file, 700 bytes"), std::string::npos) << whole.evidence;
}

// A listing past the node limit is not read to its end: the folder is there, its files uncounted.
TEST_F(MegaFolderTest, AListingOverTheNodeLimitIsNotCounted) {
    std::string answer = "[{\"f\":[" + node("Root0000", "Owner000", 1, 0, "Huge") + "," +
                         node("LoopA001", "LoopB002", 1, 0, "A") + "," +
                         node("LoopB002", "LoopA001", 1, 0, "B");
    for (std::size_t i = 0; i < MaxMegaFolderNodes; ++i)
        answer += ",{\"h\":\"F" + std::to_string(i) + "\",\"p\":\"LoopA001\",\"t\":0,\"s\":10}";
    answer += "]}]";
    const ProbeResult result = judge(answer, link());
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.fileName, "Huge");
    EXPECT_EQ(result.fileSize, 0);
    EXPECT_NE(result.evidence.find("more than " + std::to_string(MaxMegaFolderNodes) + " nodes"),
              std::string::npos)
        << result.evidence;
    const ProbeResult inside = judge(answer, link("/file/F7"));
    EXPECT_EQ(inside.status, 0); // not looked up: neither found nor missing
    EXPECT_NE(inside.evidence.find("more than"), std::string::npos) << inside.evidence;
}

TEST(MegaFolderUrlTest, TheFolderIdIsOneEscapedParameter) {
    EXPECT_EQ(megaFolderUrl("https://api.test/cs", "Fold1234"), "https://api.test/cs?n=Fold1234");
    EXPECT_EQ(megaFolderUrl("https://api.test/cs?id=1", "a&b=c d"),
              "https://api.test/cs?id=1&n=a%26b%3Dc%20d");
}

} // namespace
} // namespace bvlc
