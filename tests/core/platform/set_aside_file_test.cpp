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
        const SetAsideResult moved = setFileAside(file, ".damaged-", stamp);
        EXPECT_EQ(moved.movedTo, environment.dataHome() / expectedNames[i]) << moved.error;
        EXPECT_FALSE(fs::exists(file));
    }
    for (std::size_t i = 0; i < expectedNames.size(); ++i)
        EXPECT_EQ(test::readWholeFile(environment.dataHome() / expectedNames[i]),
                  "damaged " + std::to_string(i));
}

TEST(SetFileAside, MissingFileGivesTheReason) {
    test::TempEnvironment environment;
    const SetAsideResult moved = setFileAside(environment.dataHome() / "none", ".damaged-", "x");
    EXPECT_TRUE(moved.movedTo.empty());
    EXPECT_NE(moved.error.find("No such file or directory"), std::string::npos) << moved.error;
}

TEST(SetDatabaseAside, TakesTheLogsSqliteKeepsBesideItAlong) {
    test::TempEnvironment environment;
    const fs::path store = environment.dataHome() / "results.db";
    for (const char* name : {"results.db", "results.db-wal", "results.db-shm"})
        std::ofstream(environment.dataHome() / name) << name;
    const SetAsideResult moved = setDatabaseAside(store, ".damaged-", "20261215-092000");
    ASSERT_EQ(moved.movedTo, environment.dataHome() / "results.db.damaged-20261215-092000") << moved.error;
    for (const char* companion : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(companion);
        fs::path target = moved.movedTo;
        target += companion;
        fs::path source = store;
        source += companion;
        EXPECT_FALSE(fs::exists(source));
        EXPECT_EQ(test::readWholeFile(target), "results.db" + std::string(companion));
    }
    EXPECT_FALSE(fs::exists(environment.dataHome() / "results.db.damaged-20261215-092000-journal"));
}

TEST(FileNameTimeStamp, IsDateDashTime) {
    EXPECT_TRUE(std::regex_match(fileNameTimeStamp(), std::regex(R"(20\d{6}-\d{6})")));
}

} // namespace
} // namespace bvlc
