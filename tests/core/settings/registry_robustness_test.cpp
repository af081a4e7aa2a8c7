#include "core/settings/registry.h"

#include "core/settings/hive_inspection.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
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
        return [prefix]() -> int {
            int failures = 0;
            for (int i = 0; i < ValuesPerProcess; ++i) {
                failures += RegWriteInteger(Key, prefix + std::to_string(i), i) ? 0 : 1;
            }
            // A normal end, as the program's own: what the other process kept locked is stored then.
            std::exit(failures);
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

TEST_F(RegistryRobustness, TablesOfOurNamesWithAnotherLayoutAreKeptAsideLikeDamage) {
    const char* layouts[] = {
        "CREATE TABLE reg_values(k, v)",
        "CREATE TABLE reg_values(key TEXT, name TEXT, type INTEGER, data, PRIMARY KEY(key, name))",
        "CREATE TABLE reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, type INTEGER, data)",
        "CREATE TABLE reg_keys(path TEXT, depth INTEGER)",
    };
    for (const char* layout : layouts) {
        fs::remove_all(HiveFile().parent_path());
        fs::create_directories(HiveFile().parent_path());
        test::ExecuteOnHive(layout);
        test::LogCapture log;

        EXPECT_FALSE(RegValueExists(Key, "A")) << layout;
        EXPECT_FALSE(fs::exists(HiveFile())) << layout; // a reader sets it aside, makes nothing new
        test::ExecuteOnHive(layout);
        EXPECT_TRUE(RegWriteInteger(Key, "A", 3)) << layout;
        EXPECT_EQ(RegReadInteger(Key, "A"), 3) << layout;
        EXPECT_EQ(SetAsideCopies().size(), 2u) << layout;
        ASSERT_FALSE(log.Lines().empty()) << layout;
        EXPECT_NE(log.Lines()[0].find("another layout"), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(RegistryRobustness, AFileThisUserMayNotReadIsReportedAndLeftInPlace) {
    ASSERT_TRUE(RegWriteInteger(Key, "A", 1));
    // Root reads any file, so the program runs as an ordinary user in a child; the folders let
    // that user move the file, so only the program's choice keeps it in place.
    for (const fs::path& folder :
         {environment_.root(), environment_.configHome(), HiveFile().parent_path()}) {
        fs::permissions(folder, fs::perms::all);
    }
    fs::permissions(HiveFile(), fs::perms::none);
    test::ChildProcess child([] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 10;
        }
        test::LogCapture log;
        if (RegValueExists(Key, "A") || RegWriteInteger(Key, "B", 2)) {
            return 11;
        }
        const auto lines = log.Lines();
        const bool reported = lines.size() == 1 && lines[0].starts_with("error|Settings store ") &&
                              lines[0].find("Permission denied") != std::string::npos &&
                              lines[0].find("damaged") == std::string::npos;
        return reported ? 0 : 12;
    });
    EXPECT_EQ(child.Wait(), 0);
    fs::permissions(HiveFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(SetAsideCopies().empty());
    EXPECT_EQ(RegReadInteger(Key, "A"), 1);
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
