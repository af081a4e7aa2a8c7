#include "core/package/package_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace bvlc {
namespace {

PackageMember member(const char* name, const char* host, PartCheck check) {
    return {name, host, check};
}

constexpr PartCheck Ok = PartCheck::Ok;
constexpr PartCheck Dead = PartCheck::Dead;
constexpr PartCheck NotOk = PartCheck::NotOk;
constexpr PartCheck Unchecked = PartCheck::Unchecked;

struct StateCase {
    const char* what;
    std::vector<PackageMember> members;
    PackageState state;
    std::uint32_t parts;
    std::size_t hosts;
    std::string problem;
};

TEST(PackageList, JudgesEachPackageByItsWorstPart) {
    const StateCase cases[] = {
        {"all parts OK on one host",
         {member("m.part1.rar", "a.example", Ok), member("m.part2.rar", "a.example", Ok),
          member("m.part3.rar", "a.example", Ok)},
         PackageState::Complete,
         3,
         1,
         ""},
        {"a part dead on one host, OK on its mirror",
         {member("m.part1.rar", "a.example", Ok), member("m.part2.rar", "a.example", Dead),
          member("m.part1.rar", "b.example", Dead), member("m.part2.rar", "b.example", Ok)},
         PackageState::Complete,
         2,
         2,
         ""},
        {"part 3 of 7 dead on every host",
         {member("m.part1.rar", "a.example", Ok), member("m.part2.rar", "a.example", Ok),
          member("m.part3.rar", "a.example", Dead), member("m.part4.rar", "a.example", Ok),
          member("m.part5.rar", "a.example", Ok), member("m.part6.rar", "a.example", Ok),
          member("m.part7.rar", "a.example", Ok), member("m.part3.rar", "b.example", Dead),
          member("m.part7.rar", "b.example", Ok)},
         PackageState::Incomplete,
         7,
         2,
         "part 3 of 7 dead on every host"},
        {"a gap in the numbers is a missing part",
         {member("b.7z.001", "a.example", Ok), member("b.7z.002", "a.example", Ok),
          member("b.7z.005", "a.example", Ok)},
         PackageState::Incomplete,
         5,
         1,
         "parts 3, 4 of 5 missing"},
        {"dead, failed and missing parts are each named",
         {member("b.7z.001", "a.example", Dead), member("b.7z.002", "a.example", NotOk),
          member("b.7z.004", "a.example", Unchecked)},
         PackageState::Incomplete,
         4,
         1,
         "part 1 of 4 dead; part 2 of 4 not OK; part 3 of 4 missing; part 4 of 4 not checked yet"},
        {"a part still to be checked leaves it open",
         {member("b.7z.001", "a.example", Ok), member("b.7z.002", "a.example", Dead),
          member("b.7z.002", "b.example", Unchecked)},
         PackageState::Unchecked,
         2,
         2,
         "part 2 of 2 not checked yet"},
        {"a dead mirror with a failed one is not OK on any host",
         {member("v.r00", "a.example", Dead), member("v.r00", "b.example", NotOk),
          member("v.rar", "a.example", Ok)},
         PackageState::Incomplete,
         2,
         2,
         "part 2 of 2 not OK on any host"},
        {"a zip split without its zip misses the last part",
         {member("d.z01", "a.example", Ok), member("d.z02", "a.example", Ok)},
         PackageState::Incomplete,
         3,
         1,
         "part 3 of 3 missing"},
        {"a zip split with its zip",
         {member("d.zip", "a.example", Ok), member("d.z01", "a.example", Ok),
          member("D.Z02", "A.example", Ok)},
         PackageState::Complete,
         3,
         1,
         ""},
        {"rar volumes without their first",
         {member("v.r00", "a.example", Ok), member("v.r01", "a.example", Ok)},
         PackageState::Incomplete,
         3,
         1,
         "part 1 of 3 missing"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PackageList list = findPackages(c.members);
        ASSERT_EQ(list.packages.size(), 1U);
        const Package& package = list.packages.front();
        EXPECT_EQ(package.state, c.state);
        EXPECT_EQ(package.partCount(), c.parts);
        EXPECT_EQ(package.hosts, c.hosts);
        EXPECT_EQ(packageProblemText(package), c.problem);
        EXPECT_EQ(package.members.size(), c.members.size());
    }
}

TEST(PackageList, TellsWhichPackageAndPartEachMemberIs) {
    const std::vector<PackageMember> members = {
        member("movie.rar", "a.example", Ok),   // alone: no package
        member("a.part2.rar", "a.example", Ok), //
        member("notes.txt", "a.example", Ok),   //
        member("b.7z.001", "a.example", Ok),    //
        member("A.PART1.RAR", "b.example", Ok), // the same package as a.part2.rar
        member("docs.zip", "a.example", Ok),    // alone: no package
        member("a.rar", "a.example", Ok),       // another style than a.partN.rar: alone
        member("b.7z.002", "b.example", Dead),  //
    };
    const PackageList list = findPackages(members);
    ASSERT_EQ(list.packages.size(), 2U);
    EXPECT_EQ(list.packages[0].name, "a.rar");
    EXPECT_EQ(list.packages[0].members, (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(list.packages[0].state, PackageState::Complete);
    EXPECT_EQ(list.packages[1].name, "b.7z");
    EXPECT_EQ(list.packages[1].state, PackageState::Incomplete);
    const std::vector<std::optional<std::size_t>> packageOf = {
        std::nullopt, 0, std::nullopt, 1, 0, std::nullopt, std::nullopt, 1};
    EXPECT_EQ(list.packageOfMember, packageOf);
    EXPECT_EQ(list.partOfMember, (std::vector<std::uint32_t>{0, 2, 0, 1, 1, 0, 0, 2}));
}

TEST(PackageList, CutsALongListOfPartNumbers) {
    std::vector<PackageMember> members = {member("big.part40.rar", "a.example", Ok)};
    const PackageList list = findPackages(members);
    ASSERT_EQ(list.packages.size(), 1U);
    EXPECT_EQ(packageProblemText(list.packages[0]), "parts 1, 2, 3, 4, 5 and 34 more of 40 missing");
    EXPECT_EQ(packageSummaryLine(list.packages[0]),
              "big.rar: incomplete, 40 parts, parts 1, 2, 3, 4, 5 and 34 more of 40 missing");
}

TEST(PackageList, SummaryLineNamesStateHostsAndProblem) {
    const std::vector<PackageMember> members = {member("m.part1.rar", "a.example", Ok),
                                                member("m.part1.rar", "b.example", Ok)};
    const PackageList list = findPackages(members);
    ASSERT_EQ(list.packages.size(), 1U);
    EXPECT_EQ(packageSummaryLine(list.packages[0]), "m.rar: complete, 1 part on 2 hosts");
    EXPECT_TRUE(findPackages({}).packages.empty());
}

} // namespace
} // namespace bvlc
