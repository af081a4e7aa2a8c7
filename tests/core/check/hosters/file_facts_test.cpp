#include "core/check/hosters/file_facts.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

TEST(FileFacts, NameComesFromTheAnswerElseFromALinkThatEndsInAFileName) {
    struct Case {
        const char* link;
        const char* headers;
        const char* name;
    };
    const Case cases[] = {
        {"https://files.example/d/clip.mp4", "", "clip.mp4"},
        {"https://files.example/d/notes.txt?dl=1", "", "notes.txt"},
        {"https://files.example/d/r%C3%A9sum%C3%A9.pdf", "", "r\u00E9sum\u00E9.pdf"},
        {"https://files.example/ok/1", "", ""},
        {"https://files.example/f/abc123", "", ""},
        {"https://files.example/release/v1.2", "", ""},
        {"https://files.example/", "", ""},
        {"https://files.example/f/abc123", "Content-Disposition: attachment; filename=\"movie.mkv\"\r\n",
         "movie.mkv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(fileFactsOf(c.link, c.headers, -1).name, c.name);
    }
}

TEST(FileFacts, SizeComesFromTheRangesTotalElseTheLength) {
    EXPECT_EQ(fileFactsOf("https://files.example/a.zip", "Content-Range: bytes 0-0/12345\r\n", 1).size,
              12345);
    EXPECT_EQ(fileFactsOf("https://files.example/a.zip", "Content-Range: bytes 0-0/*\r\n", 1).size, 1);
    EXPECT_EQ(fileFactsOf("https://files.example/a.zip", "", 700).size, 700);
    EXPECT_FALSE(fileFactsOf("https://files.example/a.zip", "", -1).size);
}

} // namespace
} // namespace bvlc
