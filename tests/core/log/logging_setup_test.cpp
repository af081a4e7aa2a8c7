#include "core/log/logging_setup.h"

#include "core/log/log.h"

#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <thread>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entryLines(const std::string& content) {
    static const std::regex entry(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\w+)\] (.*))");
    std::vector<std::string> lines;
    std::istringstream in(content);
    for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (std::regex_match(line, match, entry)) {
            lines.push_back(match[1].str() + "|" + match[2].str());
        }
    }
    return lines;
}

class LoggingSetUp : public ::testing::Test {
protected:
    void TearDown() override { stopLogging(); }
    fs::path Folder() const { return m_environment.dataHome() / "Brantevo/BvLC"; }
    fs::path logFile() const { return Folder() / "BvLinkChecker.log"; }
    LogFileOptions SwitchedOff() const {
        LogFileOptions options;
        options.folder = Folder();
        options.exeName = "BvLinkChecker";
        options.noLogFile = true;
        return options;
    }

    test::TempEnvironment m_environment;
};

TEST(logFilePath, IsTheExecutablesNameWithLog) {
    EXPECT_EQ(logFilePath("/data/BvLC", "BvLinkChecker"), "/data/BvLC/BvLinkChecker.log");
    EXPECT_EQ(logFilePath("/data/BvLC/", "x.exe"), "/data/BvLC/x.log");
    EXPECT_EQ(logFilePath("/data/BvLC", "bvlc-check"), "/data/BvLC/bvlc-check.log");
}

TEST_F(LoggingSetUp, EveryEntryReachesTheFileAtOnceWithTimeAndLevel) {
    ASSERT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
    logInfo("first");
    logWarning("second");
    logError("third");
    spdlog::debug("never written");

    // read while the logger still holds the file: nothing waits in a buffer.
    EXPECT_EQ(entryLines(test::readWholeFile(logFile())),
              (std::vector<std::string>{"info|first", "warning|second", "error|third"}));
}

TEST_F(LoggingSetUp, FileOpensWithAHeaderBlock) {
    m_environment.set("LANG", "de_AT.UTF-8");
    ASSERT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
    const std::string content = test::readWholeFile(logFile());
    EXPECT_TRUE(content.starts_with(std::string(72, '=') + "\n")) << content;
    for (const char* fact : {"\nApplication: Brantevo Link Checker 1.0.1.0 (BvLinkChecker)\n",
                             "\nHost: ", "\nUser: ", "\nEnvironment: XDG_SESSION_TYPE=", "LANG=de_AT.UTF-8\n",
                             "\nPlatform: Linux ", "\nOS version: ", "\nLog opened: "}) {
        EXPECT_NE(content.find(fact), std::string::npos) << fact << " in\n" << content;
    }
}

TEST_F(LoggingSetUp, RotatesPastTheSizeLimitKeepingTheNewestFilesEachWithItsHeader) {
    LogFileOptions options;
    options.folder = Folder();
    options.exeName = "BvLinkChecker";
    options.maxFileSize = 4096;
    options.maxRotatedFiles = 2;
    ASSERT_EQ(setUpLogging(options), LogFileState::Writing);
    for (int i = 0; i < 300; ++i) {
        logInfo("entry " + std::to_string(i) + " " + std::string(80, '.'));
    }

    const fs::path files[] = {logFile(), Folder() / "BvLinkChecker.1.log", Folder() / "BvLinkChecker.2.log"};
    for (const auto& file : files) {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LE(fs::file_size(file), 4096u + 1024u) << file; // the header comes on top of the limit
        EXPECT_TRUE(test::readWholeFile(file).starts_with(std::string(72, '='))) << file;
    }
    EXPECT_FALSE(fs::exists(Folder() / "BvLinkChecker.3.log"));
    const auto newest = entryLines(test::readWholeFile(logFile()));
    ASSERT_FALSE(newest.empty());
    EXPECT_TRUE(newest.back().starts_with("info|entry 299 "));
}

std::string openedLine(const fs::path& file) {
    const std::string content = test::readWholeFile(file);
    const auto start = content.find("\nLog opened: ");
    return start == std::string::npos ? std::string()
                                      : content.substr(start, content.find('\n', start + 1) - start);
}

TEST_F(LoggingSetUp, HeaderOfARotatedFileTellsWhenThatFileWasOpened) {
    LogFileOptions options;
    options.folder = Folder();
    options.exeName = "BvLinkChecker";
    options.maxFileSize = 4096;
    // The stamp counts seconds: each opening is a second after the one before.
    auto openings = std::make_shared<std::time_t>(1'800'000'000);
    options.clock = [openings] { return (*openings)++; };
    ASSERT_EQ(setUpLogging(options), LogFileState::Writing);
    for (int i = 0; i < 40; ++i) {
        logInfo(std::string(100, '.'));
    }
    ASSERT_TRUE(fs::exists(Folder() / "BvLinkChecker.1.log"));
    ASSERT_FALSE(fs::exists(Folder() / "BvLinkChecker.2.log")) << "rotated once, by design of the sizes";
    const std::string first = openedLine(Folder() / "BvLinkChecker.1.log");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(openedLine(logFile()), first);
}

TEST_F(LoggingSetUp, NoLogFileSwitchesTheFileOffAndDropsEntries) {
    EXPECT_EQ(setUpLogging(SwitchedOff()), LogFileState::SwitchedOff);
    logError("dropped");
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(LoggingSetUp, UnwritableFolderLeavesTheProgramRunningWithoutAFile) {
    std::ofstream(m_environment.dataHome() / "Brantevo") << "a file where the folder belongs";
    EXPECT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Unavailable);
    EXPECT_NO_THROW(logError("goes nowhere"));
    EXPECT_EQ(setUpLogging("", "BvLinkChecker"), LogFileState::Unavailable);
    EXPECT_NO_THROW(logInfo("goes nowhere"));
}

TEST_F(LoggingSetUp, RunningAgainMovesTheLogToTheNewFolder) {
    const fs::path other = m_environment.root() / "other";
    ASSERT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
    logInfo("into the first");
    ASSERT_EQ(setUpLogging(other, "BvLinkChecker"), LogFileState::Writing);
    logInfo("into the second");

    EXPECT_EQ(entryLines(test::readWholeFile(logFile())), std::vector<std::string>{"info|into the first"});
    EXPECT_EQ(entryLines(test::readWholeFile(other / "BvLinkChecker.log")),
              std::vector<std::string>{"info|into the second"});
}

TEST_F(LoggingSetUp, EntriesHeldBeforeSetUpReachTheFile) {
    holdLogEntriesUntilSetUp();
    logError("found before the file was open");
    ASSERT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
    logInfo("after");
    EXPECT_EQ(entryLines(test::readWholeFile(logFile())),
              (std::vector<std::string>{"error|found before the file was open", "info|after"}));
}

TEST_F(LoggingSetUp, HeldEntriesAreDroppedWhenTheFileIsSwitchedOff) {
    holdLogEntriesUntilSetUp();
    logError("held");
    ASSERT_EQ(setUpLogging(SwitchedOff()), LogFileState::SwitchedOff);
    ASSERT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
    EXPECT_TRUE(entryLines(test::readWholeFile(logFile())).empty());
}

// link probes log from worker threads while the main thread may set the logger up again or stop it:
// an entry must never reach a logger that is being replaced (sanitizer builds catch that at once).
TEST_F(LoggingSetUp, WorkerThreadsMayLogWhileTheLoggerIsReplaced) {
    stopLogging(); // nothing reaches the console before the first set-up
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 2; ++t) {
        workers.emplace_back([&stop] {
            while (!stop) {
                logInfo("from a worker");
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        EXPECT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
        stopLogging();
    }
    stop = true;
    for (auto& worker : workers) {
        worker.join();
    }
    ASSERT_EQ(setUpLogging(Folder(), "BvLinkChecker"), LogFileState::Writing);
    logInfo("last");
    EXPECT_EQ(entryLines(test::readWholeFile(logFile())).back(), "info|last");
}

} // namespace
} // namespace bvlc
