#include "core/check/hosters/content_disposition.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

struct NameCase {
    std::string header;
    std::optional<std::string> name;
};

void expectNames(std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(fileNameFromContentDisposition(c.header), c.name);
    }
}

// The examples of RFC 6266 section 5 and RFC 8187, and the forms servers send in practice.
TEST(ContentDispositionTest, NamesFromTheStandardsExamples) {
    expectNames({
        {R"(Attachment; filename=example.html)", "example.html"},
        {R"(INLINE; FILENAME= "an example.html")", "an example.html"},
        {R"(attachment; filename*= UTF-8''%e2%82%ac%20rates)", "\xE2\x82\xAC rates"},
        {R"(attachment; filename="EURO rates"; filename*=utf-8''%e2%82%ac%20rates)", "\xE2\x82\xAC rates"},
        {R"(attachment; filename*=utf-8''%e2%82%ac%20rates; filename="EURO rates")", "\xE2\x82\xAC rates"},
        {R"(attachment; filename*=iso-8859-1'en'%A3%20rates)", "\xC2\xA3 rates"},
        {R"(attachment; filename*=UTF-8'de'Gr%C3%BC%C3%9Fe.zip)", "Gr\xC3\xBC\xC3\x9F"
                                                                  "e.zip"},
        {R"(attachment; filename="a \"quoted\" name.zip")", "a \"quoted\" name.zip"},
        {R"(attachment; filename="f\oo.html")", "foo.html"},
        {R"(attachment; filename="semi;colon.rar"; size=12)", "semi;colon.rar"},
        {R"(attachment; name="field"; filename="movie.mkv")", "movie.mkv"},
        {R"(filename="no type first.7z")", "no type first.7z"},
        {R"(attachment; filename = spaced.txt ; creation-date="x")", "spaced.txt"},
        {R"(attachment; filename=first.zip; filename=second.zip)", "first.zip"},
        {"attachment; filename=\"Gr\xFC\xDF"
         "e.txt\"",
         "Gr\xC3\xBC\xC3\x9F"
         "e.txt"},
        {"attachment; filename=\"\xC3\xBC"
         "ber.txt\"",
         "\xC3\xBC"
         "ber.txt"},
    });
}

// filename* that cannot be read leaves the decision to filename; nothing usable gives nothing.
TEST(ContentDispositionTest, UnreadableOrMissingNames) {
    expectNames({
        {R"(attachment; filename*=koi8-r''%C6%C1%CA%CC; filename="fallback.txt")", "fallback.txt"},
        {R"(attachment; filename*=UTF-8''%FF%FE; filename="fallback.txt")", "fallback.txt"},
        {R"(attachment; filename*=no-quotes; filename="fallback.txt")", "fallback.txt"},
        {R"(attachment; filename*=UTF-8''; filename="fallback.txt")", "fallback.txt"},
        {R"(attachment; filename*=UTF-8''100%25%zz.txt)", "100%%zz.txt"},
        {R"(attachment)", std::nullopt},
        {R"(inline; size=42)", std::nullopt},
        {R"()", std::nullopt},
        {R"(attachment; filename="")", std::nullopt},
        {R"(attachment; filename=)", std::nullopt},
        {R"(attachment; filename="unclosed.zip)", "unclosed.zip"},
        {R"(;;;===;;"")", std::nullopt},
    });
}

// A server chooses the name; it must not choose a folder, a line break or an endless name.
TEST(ContentDispositionTest, HostileNamesAreMadeSafe) {
    expectNames({
        {R"(attachment; filename="../../etc/passwd")", "passwd"},
        {R"(attachment; filename="C:\\Windows\\evil.exe")", "evil.exe"},
        {R"(attachment; filename=C:\Windows\evil.exe)", "evil.exe"},
        {R"(attachment; filename*=UTF-8''..%2F..%2Fsecret.txt)", "secret.txt"},
        {R"(attachment; filename*=UTF-8''a%0D%0ASet-Cookie%3A%20x.txt)", "aSet-Cookie: x.txt"},
        {R"(attachment; filename*=UTF-8''bell%07%C2%85%7F.txt)", "bell.txt"},
        {"attachment; filename=\"invoice\u202Efdp.exe\"", "invoicefdp.exe"},
        {R"(attachment; filename*=UTF-8''a%E2%80%8Bb%E2%81%A6c%EF%BB%BF.txt)", "abc.txt"},
        {R"(attachment; filename*=UTF-8''%E2%80%AE)", std::nullopt},
        {R"(attachment; filename="..")", std::nullopt},
        {R"(attachment; filename="dir/")", std::nullopt},
        {R"(attachment; filename="  .  ")", std::nullopt},
    });
    const std::string longName(100000, 'x');
    const std::optional<std::string> cut = fileNameFromContentDisposition("attachment; filename=" + longName);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), MaxFileNameBytes);

    std::string euros;
    for (int i = 0; i < 200; ++i)
        euros += "%E2%82%AC";
    const std::optional<std::string> euroName =
        fileNameFromContentDisposition("attachment; filename*=UTF-8''" + euros);
    ASSERT_TRUE(euroName);
    EXPECT_EQ(euroName->size(), MaxFileNameBytes / 3 * 3) << "cut between characters, not inside one";
}

TEST(ContentDispositionTest, NameFromTheLinksPath) {
    struct Case {
        const char* link;
        const char* name;
    };
    for (const Case& c : {
             Case{"https://files.example/dl/archive.part1.rar", "archive.part1.rar"},
             Case{"https://files.example/dl/My%20Movie%20%C3%A4.mkv?token=1#x", "My Movie \xC3\xA4.mkv"},
             Case{"https://files.example/dl/a%2F..%2Fb.zip", "b.zip"},
             Case{"https://files.example/dl/bad%FFbyte.bin", "bad\xEF\xBF\xBD"
                                                             "byte.bin"},
             Case{"https://files.example/dl/ctrl%00%0Aname.txt", "ctrlname.txt"},
             Case{"https://files.example/dl/invoice%E2%80%AEfdp.exe", "invoicefdp.exe"},
             Case{"https://files.example/folder/", ""},
             Case{"https://files.example/", ""},
             Case{"https://files.example", ""},
             Case{"https://files.example/..", ""},
             Case{"https://files.example/?file=x.zip", ""},
             Case{"files.example\\dir\\file.7z", "file.7z"},
             Case{"not a link", ""},
         }) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(fileNameFromUrlPath(c.link), c.name);
    }
}

} // namespace
} // namespace bvlc
