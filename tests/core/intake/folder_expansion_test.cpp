#include "core/intake/folder_expansion.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

HostKnowledge unknownHost(std::string_view) {
    return {};
}

TEST(FolderListing, ReadsPixeldrainListLinksAndTheirAnswers) {
    EXPECT_EQ(pixeldrainListId("https://pixeldrain.com/l/Ab_9-x"), "Ab_9-x");
    EXPECT_EQ(pixeldrainListId("https://WWW.pixeldrain.com/l/Ab9/?embed"), "Ab9");
    for (const char* other :
         {"https://pixeldrain.com/u/Ab9", "https://pixeldrain.com/l/", "https://pixeldrain.com/l/a%20b",
          "https://pixeldrain.com.evil.example/l/Ab9", "https://example.com/l/Ab9"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(pixeldrainListId(other), std::nullopt);
    }
    const FolderListing listing = pixeldrainListing(
        R"({"success":true,"id":"L1","files":[{"id":"f1","name":"x.part1.rar","size":1048576},)"
        R"({"id":"f2","name":"x.part2.rar","size":-5},{"name":"no id"},{"id":"../evil"},7]})",
        "https://pixeldrain.com");
    EXPECT_EQ(listing.failure, std::nullopt);
    EXPECT_EQ(listing.files, (std::vector<FolderFile>{{"https://pixeldrain.com/u/f1", "x.part1.rar", 1048576},
                                                      {"https://pixeldrain.com/u/f2", "x.part2.rar", 0}}));
    for (const char* bad : {"", "not json", R"({"success":false,"value":"not_found"})", "[1,2]"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(pixeldrainListing(bad, "https://pixeldrain.com").failure, "not a listing");
    }
}

TEST(FolderExpansion, AFolderRowBecomesItsFilesInPlace) {
    std::vector<LinkItem> list = {LinkItem{"https://a.example/1"}, LinkItem{"https://pixeldrain.com/l/L1"},
                                  LinkItem{"https://pixeldrain.com/u/f2"},
                                  LinkItem{"https://pixeldrain.com/l/gone"}};
    LinkIndex index(list);
    const FolderLister lister = [](std::string_view link) {
        if (link.ends_with("/gone"))
            return FolderListing{{}, "HTTP 404"};
        return FolderListing{{{"https://pixeldrain.com/u/f1", "x.part1.rar", 10},
                              {"https://pixeldrain.com/u/f2", "x.part2.rar", 20}},
                             std::nullopt};
    };
    const FolderExpansion expansion = expandFolderLinks(list, index, lister, unknownHost);
    EXPECT_EQ(expansion.folders, 1U);
    EXPECT_EQ(expansion.files, 1U) << "f2 was in the list already";
    EXPECT_EQ(expansion.failures, std::vector<std::string>{"https://pixeldrain.com/l/gone: HTTP 404"});
    ASSERT_EQ(list.size(), 4U);
    EXPECT_EQ(list[1].link, "https://pixeldrain.com/u/f1");
    EXPECT_EQ(list[1].fileName, "x.part1.rar");
    EXPECT_EQ(list[1].fileSize, 10);
    EXPECT_EQ(list[1].source.page, "https://pixeldrain.com/l/L1");
    EXPECT_EQ(list[2].link, "https://pixeldrain.com/u/f2");
    EXPECT_EQ(list[3].link, "https://pixeldrain.com/l/gone") << "kept, to be checked as one link";
    EXPECT_FALSE(index.contains(list, "https://pixeldrain.com/l/L1"));
    EXPECT_TRUE(index.contains(list, "https://pixeldrain.com/u/f1"));
}

// A file is weighed against the whole list, the rows after its folder too, and against the files
// earlier folders gave; the rows of a folder share one name for it.
TEST(FolderExpansion, AFileTwoFoldersGiveOrALaterRowHoldsComesOnce) {
    std::vector<LinkItem> list = {LinkItem{"https://pixeldrain.com/l/A"},
                                  LinkItem{"https://pixeldrain.com/l/B"},
                                  LinkItem{"https://pixeldrain.com/u/later"}};
    LinkIndex index(list);
    const FolderLister lister = [](std::string_view link) {
        if (link.ends_with("/A"))
            return FolderListing{{{"https://pixeldrain.com/u/s", "s.bin", 1},
                                  {"https://pixeldrain.com/u/later", "later.bin", 2},
                                  {"https://pixeldrain.com/u/a", "a.bin", 3}},
                                 std::nullopt};
        return FolderListing{
            {{"https://pixeldrain.com/u/s", "s.bin", 1}, {"https://pixeldrain.com/u/b", "b.bin", 4}},
            std::nullopt};
    };
    const FolderExpansion expansion = expandFolderLinks(list, index, lister, unknownHost);
    EXPECT_EQ(expansion.folders, 2U);
    EXPECT_EQ(expansion.files, 3U);
    std::vector<std::string> links;
    for (const LinkItem& row : list)
        links.push_back(row.link);
    EXPECT_EQ(links,
              (std::vector<std::string>{"https://pixeldrain.com/u/s", "https://pixeldrain.com/u/a",
                                        "https://pixeldrain.com/u/b", "https://pixeldrain.com/u/later"}));
    EXPECT_EQ(list[3].fileName, "") << "the list's own row stays as it was";
    EXPECT_EQ(&list[0].source.page.str(), &list[1].source.page.str());
    EXPECT_EQ(list[2].source.page, "https://pixeldrain.com/l/B");
    for (std::size_t row = 0; row < list.size(); ++row)
        EXPECT_EQ(index.find(list, list[row].link), row);
}

} // namespace
} // namespace bvlc
