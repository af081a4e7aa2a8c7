#include "core/check/hosters/gone_page.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc {
namespace {

struct PageCase {
    const char* label;
    std::string html;
    std::optional<std::string> evidence;
};

TEST(GonePageTest, TitleOrFirstHeadingDecides) {
    for (const PageCase& c : {
             PageCase{"title in English", "<html><head><title>File Not Found</title></head></html>",
                      "File Not Found"},
             PageCase{"title with attributes and blanks",
                      "<TITLE lang=en>\n  The file was\n\tDELETED  </TITLE>", "The file was DELETED"},
             PageCase{"entities decoded", "<title>Error&nbsp;404 &amp; &quot;x.zip&quot;</title>",
                      "Error 404 & \"x.zip\""},
             PageCase{"numeric entity forms a German word", "<title>Datei gel&#246;scht</title>",
                      "Datei gel\xC3\xB6scht"},
             PageCase{"German capitals", "<title>DATEI GEL\xC3\x96SCHT</title>", "DATEI GEL\xC3\x96SCHT"},
             PageCase{"German, ISO-8859-1 page", "<title>Nicht mehr verf\xFCgbar</title>",
                      "Nicht mehr verf\xC3\xBC"
                      "gbar"},
             PageCase{"first heading when the title is harmless",
                      "<title>Files Example</title><h2 class=x>Sorry, this file <b>does not exist</b></h2>",
                      "Sorry, this file does not exist"},
             PageCase{"h1 before h2", "<h1>Die Datei existiert nicht</h1><h2>Download</h2>",
                      "Die Datei existiert nicht"},
             PageCase{"heading without title", "<body><h1>Seite nicht gefunden</h1>", "Seite nicht gefunden"},
             PageCase{"410 as a word", "<title>410 Gone</title>", "410 Gone"},
             PageCase{"unclosed title", "<title>removed", "removed"},
             PageCase{"named entities of German letters", "<title>Datei gel&ouml;scht</title>",
                      "Datei gel\xC3\xB6scht"},
             PageCase{"named entities in a heading", "<h1>Nicht mehr verf&uuml;gbar</h1>",
                      "Nicht mehr verf\xC3\xBC"
                      "gbar"},
             PageCase{"a statement ending in a full stop", "<title>Error 404.</title>", "Error 404."},
             PageCase{"a statement after a dash", "<title>404 - Not Found</title>", "404 - Not Found"},
         }) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(pageSaysFileIsGone(c.html), c.evidence);
    }
}

TEST(GonePageTest, LivePagesAndOtherTextSayNothing) {
    for (const PageCase& c : {
             PageCase{"landing page of a live file",
                      "<title>Download holiday.zip</title><h1>holiday.zip (1.5 GB)</h1>", std::nullopt},
             PageCase{"gone words in the body only",
                      "<title>Files</title><h1>video.mp4</h1><p>File not found? Contact us.</p>",
                      std::nullopt},
             PageCase{"a later heading does not count",
                      "<h1>report.pdf</h1><h2>Removed files are kept 30 days</h2>", std::nullopt},
             PageCase{"numbers inside other numbers", "<title>Volume 4040 of 14042</title>", std::nullopt},
             PageCase{"words inside other words", "<title>Undeleted scenes</title><h1>Unremoved</h1>",
                      std::nullopt},
             PageCase{"tags that only start like the real ones",
                      "<titlebar>not found</titlebar><h10>deleted</h10><header>removed</header>",
                      std::nullopt},
             PageCase{"no HTML at all", "PK\x03\x04 binary not found", std::nullopt},
             PageCase{"a file named 404", "<title>404.zip - Files Example</title>", std::nullopt},
             PageCase{"a file named deleted", "<title>Download deleted_scenes.mkv</title>", std::nullopt},
             PageCase{"gone words joined into a name", "<h1>report-removed-v2.pdf</h1>", std::nullopt},
             PageCase{"a file in a path", "<title>files/404/song.mp3</title>", std::nullopt},
             PageCase{"empty", "", std::nullopt},
         }) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(pageSaysFileIsGone(c.html), c.evidence);
    }
}

TEST(GonePageTest, OnlyTheStartOfAHugePageIsRead) {
    const std::string padding(GonePageScanBytes, ' ');
    EXPECT_EQ(pageSaysFileIsGone(padding + "<title>not found</title>"), std::nullopt);
    EXPECT_EQ(pageSaysFileIsGone("<title>" + padding + "deleted</title>"), std::nullopt)
        << "a title longer than any real one is not read to its end";

    const std::string longTitle = "<title>deleted " + std::string(5000, 'x') + "</title>";
    const std::optional<std::string> evidence = pageSaysFileIsGone(longTitle);
    ASSERT_TRUE(evidence);
    EXPECT_LT(evidence->size(), 210U) << "evidence is a line, not a page";
    EXPECT_TRUE(evidence->starts_with("deleted xxx"));
}

TEST(GonePageTest, EvidenceHasNoControlCharacters) {
    EXPECT_EQ(pageSaysFileIsGone("<title>not&#10;found\x01\x1b[31m</title>"), "not found [31m");
}

TEST(GonePageTest, EveryWordIsFoundOnItsOwn) {
    for (const std::string_view word : goneWords()) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(pageSaysFileIsGone("<title>Datei " + std::string(word) + "!</title>"));
    }
}

} // namespace
} // namespace bvlc
