#include "core/package/row_packages.h"

#include <gtest/gtest.h>

namespace bvlc {
namespace {

LinkItem row(const char* link, std::int32_t result, const char* fileName = "") {
    LinkItem item{link};
    item.result = result;
    item.supported = true;
    item.fileName = fileName;
    return item;
}

TEST(RowPackages, TakesTheHostsNameElseTheLinksLastSegment) {
    const struct {
        LinkItem item;
        const char* name;
    } cases[] = {
        {row("https://h.example/file/abc/movie.part1.rar.html", 0), "movie.part1.rar"},
        {row("https://h.example/f/movie.part2.rar?dl=1", 0), "movie.part2.rar"},
        {row("https://h.example/f/movie%20x.part3.rar", 0), "movie x.part3.rar"},
        {row("https://h.example/f/abc", 200, "movie.part4.rar"), "movie.part4.rar"},
        {row("https://h.example/f/", 0), ""},
        {row("https://h.example/page.htm", 0), "page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.link);
        EXPECT_EQ(rowFileName(c.item), c.name);
    }
}

TEST(RowPackages, RowsOfOnePackageOnTwoHostsAreCountedByState) {
    const std::vector<LinkItem> rows = {
        row("https://a.example/f/1/x.part1.rar.html", 200),
        row("https://a.example/f/2/x.part2.rar.html", 404),
        row("https://b.example/d/9", 200, "x.part1.rar"),
        row("https://b.example/d/8", 404, "x.part2.rar"),
        row("https://a.example/f/3/y.7z.001", 200),
        row("https://a.example/f/4/y.7z.002", 0),
        row("https://a.example/f/5/z.7z.001", 200),
        row("https://a.example/readme.txt", 200),
    };
    const PackageList list = packagesOfRows(rows);
    ASSERT_EQ(list.packages.size(), 3U);
    EXPECT_EQ(packageProblemText(list.packages[0]), "part 2 of 2 dead on every host");
    EXPECT_EQ(list.packages[0].hosts, 2U);
    EXPECT_EQ(list.packages[1].state, PackageState::Unchecked);
    EXPECT_EQ(list.packages[2].state, PackageState::Complete);
    EXPECT_EQ(countPackages(list), (PackageCounts{.complete = 1, .incomplete = 1, .unchecked = 1}));
    EXPECT_EQ(list.packageOfMember.back(), std::nullopt);
}

TEST(RowPackages, ARowOnAnUnsupportedHostIsNoOkPart) {
    LinkItem unsupported = row("https://u.example/f/q.part1.rar", 200);
    unsupported.supported = false;
    unsupported.unsupported = true;
    EXPECT_EQ(partCheckOf(unsupported), PartCheck::NotOk);
    EXPECT_EQ(partCheckOf(row("https://h.example/q.part1.rar", 0)), PartCheck::Unchecked);
    EXPECT_EQ(partCheckOf(row("https://h.example/q.part1.rar", 410)), PartCheck::Dead);
}

} // namespace
} // namespace bvlc
