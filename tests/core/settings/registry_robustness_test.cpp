#include "core/settings/registry.h"

#include "core/settings/hive_inspection.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Key = "\\Software\\Brantevo\\BvLinkChecker1\\Settings";

class RegistryRobustness : public ::testing::Test {
protected:
    fs::path HiveFile() const { return environment_.configHome() / "Brantevo" / "registry.db"; }

    std::vector<fs::path> SetAsideCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(HiveFile().parent_path())) {
            if (entry.path().filename().string().starts_with("registry.db.corrupt-")) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }

    void PlaceFile(const std::string& content) const {
        fs::create_directories(HiveFile().parent_path());
        std::ofstream(HiveFile(), std::ios::binary) << content;
    }

    test::TempEnvironment environment_;
};

TEST_F(RegistryRobustness, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int ValuesPerProcess = 100;
    const auto writeMany = [](const std::string& prefix) {
        return [prefix] {
            int failures = 0;
            for (int i = 0; i < ValuesPerProcess; ++i) {
                failures += RegWriteInteger(Key, prefix + std::to_string(i), i) ? 0 : 1;
            }
            return failures;
        };
    };
    test::ChildProcess first(writeMany("First"));
    test::ChildProcess second(writeMany("Second"));
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);

    EXPECT_EQ(test::QueryHive("SELECT count(*) FROM reg_values"), std::to_string(2 * ValuesPerProcess));
    for (const char* prefix : {"First", "Second"}) {
        for (int i = 0; i < ValuesPerProcess; ++i) {
            ASSERT_EQ(RegReadInteger(Key, prefix + std::to_string(i)), i) << prefix << i;
        }
    }
}

TEST_F(RegistryRobustness, FileThatIsNoDatabaseIsKeptAsideAndAWriterStartsAFreshHive) {
    const std::string garbage(5000, 'x');
    PlaceFile(garbage);
    test::LogCapture log;

    EXPECT_TRUE(RegWriteInteger(Key, "CheckTimeout", 10));

    EXPECT_EQ(RegReadInteger(Key, "CheckTimeout"), 10);
    const auto copies = SetAsideCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ReadWholeFile(copies[0]), garbage);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("error|Settings store ")) << lines[0];
    EXPECT_NE(lines[0].find(copies[0].string()), std::string::npos) << lines[0];
}

TEST_F(RegistryRobustness, ReaderOnADamagedFileReadsMissingAndCreatesNoFreshFile) {
    PlaceFile(std::string(3000, '\x07'));
    test::LogCapture log;

    EXPECT_EQ(RegReadInteger(Key, "CheckTimeout"), 0);
    EXPECT_FALSE(RegValueExists(Key, "CheckTimeout"));
    EXPECT_FALSE(fs::exists(HiveFile()));
    EXPECT_EQ(SetAsideCopies().size(), 1u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(RegistryRobustness, DamagedPagesInsideARealHiveAreFoundAndKeptAside) {
    for (int i = 0; i < 20; ++i) {
        RegWriteString(Key, "Filler" + std::to_string(i), std::string(1000, 'a'));
    }
    std::string content = test::ReadWholeFile(HiveFile());
    ASSERT_GT(content.size(), 8192u);
    std::fill(content.begin() + 4096, content.end(), '\xA5'); // every page after the schema page
    PlaceFile(content);
    test::LogCapture log;

    EXPECT_FALSE(RegValueExists(Key, "Filler1"));
    EXPECT_TRUE(RegWriteInteger(Key, "CheckTimeout", 10));
    EXPECT_EQ(RegReadInteger(Key, "CheckTimeout"), 10);
    const auto copies = SetAsideCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ReadWholeFile(copies[0]), content);
}

TEST_F(RegistryRobustness, ASecondDamagedFileNeverReplacesTheFirstCopy) {
    test::LogCapture log;
    PlaceFile("first damaged file, long enough to be read as a header ........................ end");
    RegWriteInteger(Key, "A", 1);
    PlaceFile("second damaged file, long enough to be read as a header ....................... end");
    RegWriteInteger(Key, "A", 1);

    const auto copies = SetAsideCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(test::ReadWholeFile(copies[0]), test::ReadWholeFile(copies[1]));
    EXPECT_EQ(RegReadInteger(Key, "A"), 1);
}

TEST_F(RegistryRobustness, EmptyFileIsAnEmptyHive) {
    PlaceFile("");
    test::LogCapture log;
    EXPECT_FALSE(RegValueExists(Key, "A"));
    EXPECT_TRUE(RegWriteInteger(Key, "A", 3));
    EXPECT_EQ(RegReadInteger(Key, "A"), 3);
    EXPECT_TRUE(SetAsideCopies().empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RegistryRobustness, ForeignTablesAreNotDamage) {
    fs::create_directories(HiveFile().parent_path());
    test::ExecuteOnHive("CREATE TABLE unrelated(x)");
    EXPECT_FALSE(RegValueExists(Key, "A"));
    EXPECT_TRUE(RegWriteInteger(Key, "A", 3));
    EXPECT_EQ(RegReadInteger(Key, "A"), 3);
    EXPECT_TRUE(SetAsideCopies().empty());
}

TEST_F(RegistryRobustness, ConfigFolderThatIsAFileMakesWritersFailWithoutHarm) {
    fs::remove_all(environment_.configHome());
    std::ofstream(environment_.configHome()) << "not a folder";
    EXPECT_FALSE(RegWriteInteger(Key, "A", 1));
    EXPECT_EQ(RegReadInteger(Key, "A"), 0);
    EXPECT_EQ(test::ReadWholeFile(environment_.configHome()), "not a folder");
}

} // namespace
} // namespace bvlc
