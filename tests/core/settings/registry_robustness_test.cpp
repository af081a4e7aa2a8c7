#include "core/settings/registry.h"

#include "core/settings/hive_inspection.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Key = "\\Software\\Brantevo\\BvLinkChecker1\\Settings";

class RegistryRobustness : public ::testing::Test {
protected:
    fs::path hiveFile() const { return m_environment.configHome() / "Brantevo" / "registry.db"; }

    std::vector<fs::path> setAsideCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(hiveFile().parent_path())) {
            if (entry.path().filename().string().starts_with("registry.db.corrupt-")) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }

    void placeFile(const std::string& content) const {
        fs::create_directories(hiveFile().parent_path());
        std::ofstream(hiveFile(), std::ios::binary) << content;
    }

    test::TempEnvironment m_environment;
};

TEST_F(RegistryRobustness, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int ValuesPerProcess = 100;
    const auto writeMany = [](const std::string& prefix) {
        return [prefix]() -> int {
            int failures = 0;
            for (int i = 0; i < ValuesPerProcess; ++i) {
                failures += regWriteInteger(Key, prefix + std::to_string(i), i) ? 0 : 1;
            }
            // A normal end, as the program's own: what the other process kept locked is stored then.
            std::exit(failures);
        };
    };
    test::ChildProcess first(writeMany("First"));
    test::ChildProcess second(writeMany("Second"));
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);

    EXPECT_EQ(test::queryHive("SELECT count(*) FROM reg_values"), std::to_string(2 * ValuesPerProcess));
    for (const char* prefix : {"First", "Second"}) {
        for (int i = 0; i < ValuesPerProcess; ++i) {
            ASSERT_EQ(regReadInteger(Key, prefix + std::to_string(i)), i) << prefix << i;
        }
    }
}

TEST_F(RegistryRobustness, FileThatIsNoDatabaseIsKeptAsideAndAWriterStartsAFreshHive) {
    const std::string garbage(5000, 'x');
    placeFile(garbage);
    test::LogCapture log;

    EXPECT_TRUE(regWriteInteger(Key, "CheckTimeout", 10));

    EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 10);
    const auto copies = setAsideCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::readWholeFile(copies[0]), garbage);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("error|Settings store ")) << lines[0];
    EXPECT_NE(lines[0].find(copies[0].string()), std::string::npos) << lines[0];
}

TEST_F(RegistryRobustness, ReaderOnADamagedFileReadsMissingAndCreatesNoFreshFile) {
    placeFile(std::string(3000, '\x07'));
    test::LogCapture log;

    EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 0);
    EXPECT_FALSE(regValueExists(Key, "CheckTimeout"));
    EXPECT_FALSE(fs::exists(hiveFile()));
    EXPECT_EQ(setAsideCopies().size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(RegistryRobustness, DamagedPagesInsideARealHiveAreFoundAndKeptAside) {
    for (int i = 0; i < 20; ++i) {
        regWriteString(Key, "Filler" + std::to_string(i), std::string(1000, 'a'));
    }
    std::string content = test::readWholeFile(hiveFile());
    ASSERT_GT(content.size(), 8192u);
    std::fill(content.begin() + 4096, content.end(), '\xA5'); // every page after the schema page
    placeFile(content);
    test::LogCapture log;

    EXPECT_FALSE(regValueExists(Key, "Filler1"));
    EXPECT_TRUE(regWriteInteger(Key, "CheckTimeout", 10));
    EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 10);
    const auto copies = setAsideCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::readWholeFile(copies[0]), content);
}

TEST_F(RegistryRobustness, ASecondDamagedFileNeverReplacesTheFirstCopy) {
    test::LogCapture log;
    placeFile("first damaged file, long enough to be read as a header ........................ end");
    regWriteInteger(Key, "A", 1);
    placeFile("second damaged file, long enough to be read as a header ....................... end");
    regWriteInteger(Key, "A", 1);

    const auto copies = setAsideCopies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(test::readWholeFile(copies[0]), test::readWholeFile(copies[1]));
    EXPECT_EQ(regReadInteger(Key, "A"), 1);
}

TEST_F(RegistryRobustness, EmptyFileIsAnEmptyHive) {
    placeFile("");
    test::LogCapture log;
    EXPECT_FALSE(regValueExists(Key, "A"));
    EXPECT_TRUE(regWriteInteger(Key, "A", 3));
    EXPECT_EQ(regReadInteger(Key, "A"), 3);
    EXPECT_TRUE(setAsideCopies().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RegistryRobustness, ForeignTablesAreNotDamage) {
    fs::create_directories(hiveFile().parent_path());
    test::executeOnHive("CREATE TABLE unrelated(x)");
    EXPECT_FALSE(regValueExists(Key, "A"));
    EXPECT_TRUE(regWriteInteger(Key, "A", 3));
    EXPECT_EQ(regReadInteger(Key, "A"), 3);
    EXPECT_TRUE(setAsideCopies().empty());
}

TEST_F(RegistryRobustness, TablesOfOurNamesWithAnotherLayoutAreKeptAsideLikeDamage) {
    const char* layouts[] = {
        "CREATE TABLE reg_values(k, v)",
        "CREATE TABLE reg_values(key TEXT, name TEXT, type INTEGER, data, PRIMARY KEY(key, name))",
        "CREATE TABLE reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, type INTEGER, data)",
        "CREATE TABLE reg_keys(path TEXT, depth INTEGER)",
    };
    for (const char* layout : layouts) {
        fs::remove_all(hiveFile().parent_path());
        fs::create_directories(hiveFile().parent_path());
        test::executeOnHive(layout);
        test::LogCapture log;

        EXPECT_FALSE(regValueExists(Key, "A")) << layout;
        EXPECT_FALSE(fs::exists(hiveFile())) << layout; // a reader sets it aside, makes nothing new
        test::executeOnHive(layout);
        EXPECT_TRUE(regWriteInteger(Key, "A", 3)) << layout;
        EXPECT_EQ(regReadInteger(Key, "A"), 3) << layout;
        EXPECT_EQ(setAsideCopies().size(), 2u) << layout;
        ASSERT_FALSE(log.lines().empty()) << layout;
        EXPECT_NE(log.lines()[0].find("another layout"), std::string::npos) << log.lines()[0];
    }
}

TEST_F(RegistryRobustness, AFileThisUserMayNotReadIsReportedAndLeftInPlace) {
    ASSERT_TRUE(regWriteInteger(Key, "A", 1));
    // Root reads any file, so the program runs as an ordinary user in a child; the folders let
    // that user move the file, so only the program's choice keeps it in place.
    for (const fs::path& folder :
         {m_environment.root(), m_environment.configHome(), hiveFile().parent_path()}) {
        fs::permissions(folder, fs::perms::all);
    }
    fs::permissions(hiveFile(), fs::perms::none);
    test::ChildProcess child([] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 10;
        }
        test::LogCapture log;
        if (regValueExists(Key, "A") || regWriteInteger(Key, "B", 2)) {
            return 11;
        }
        const auto lines = log.lines();
        const bool reported = lines.size() == 1 && lines[0].starts_with("error|Settings store ") &&
                              lines[0].find("Permission denied") != std::string::npos &&
                              lines[0].find("damaged") == std::string::npos;
        if (!reported) {
            for (const std::string& line : lines)
                std::fprintf(stderr, "logged: %s\n", line.c_str());
        }
        return reported ? 0 : 12;
    });
    EXPECT_EQ(child.wait(), 0);
    fs::permissions(hiveFile(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(setAsideCopies().empty());
    EXPECT_EQ(regReadInteger(Key, "A"), 1);
}

TEST_F(RegistryRobustness, ConfigFolderThatIsAFileMakesWritersFailWithoutHarm) {
    fs::remove_all(m_environment.configHome());
    std::ofstream(m_environment.configHome()) << "not a folder";
    EXPECT_FALSE(regWriteInteger(Key, "A", 1));
    EXPECT_EQ(regReadInteger(Key, "A"), 0);
    EXPECT_EQ(test::readWholeFile(m_environment.configHome()), "not a folder");
}

} // namespace
} // namespace bvlc
