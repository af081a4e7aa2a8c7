#include "core/platform/set_aside_file.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

TEST(SetFileAside, TakesTheNextFreeNameAndKeepsEveryEarlierFile) {
    test::TempEnvironment environment;
    const fs::path file = environment.dataHome() / "links.bvlist";
    const std::string stamp = "20261215-092000";
    const std::vector<std::string> expectedNames = {
        "links.bvlist.damaged-20261215-092000",
        "links.bvlist.damaged-20261215-092000-1",
        "links.bvlist.damaged-20261215-092000-2",
    };
    for (std::size_t i = 0; i < expectedNames.size(); ++i) {
        std::ofstream(file) << "damaged " << i;
        const TSetAsideResult moved = SetFileAside(file, ".damaged-", stamp);
        EXPECT_EQ(moved.MovedTo, environment.dataHome() / expectedNames[i]) << moved.Error;
        EXPECT_FALSE(fs::exists(file));
    }
    for (std::size_t i = 0; i < expectedNames.size(); ++i)
        EXPECT_EQ(test::ReadWholeFile(environment.dataHome() / expectedNames[i]),
                  "damaged " + std::to_string(i));
}

TEST(SetFileAside, MissingFileGivesTheReason) {
    test::TempEnvironment environment;
    const TSetAsideResult moved = SetFileAside(environment.dataHome() / "none", ".damaged-", "x");
    EXPECT_TRUE(moved.MovedTo.empty());
    EXPECT_NE(moved.Error.find("No such file or directory"), std::string::npos) << moved.Error;
}

TEST(FileNameTimeStamp, IsDateDashTime) {
    EXPECT_TRUE(std::regex_match(FileNameTimeStamp(), std::regex(R"(20\d{6}-\d{6})")));
}

} // namespace
} // namespace bvlc
