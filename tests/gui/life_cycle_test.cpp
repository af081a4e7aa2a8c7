#include "core/platform/single_instance_lock.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "main_window_fixture.h"
#include "support/child_process.h"
#include "support/file_text.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

class LifeCycleTest : public MainWindowTest {};

TEST_F(LifeCycleTest, StartUpPreparesDataFolderSettingsAndLog) {
    const std::filesystem::path dataPath = environment_.dataHome() / "Brantevo" / "BvLC";
    EXPECT_EQ(form().AppDataPath.toStdString(), dataPath.string() + "/");
    EXPECT_EQ(form().UpdateFileFilename.toStdString(), dataPath.string() + "/LCupdates.cdb");
    EXPECT_TRUE(std::filesystem::is_directory(dataPath));
    EXPECT_TRUE(RegReadBool(reg::LastKey, "ForceDirectories"));
    EXPECT_EQ(RegReadInteger(reg::SettingsKey, "CheckTimeout"), 10);
    EXPECT_TRUE(RegReadBool(reg::SettingsKey, "FollowDarkMode"));
    EXPECT_EQ(form().AppFileVersionID, 0x01000100u);
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Brantevo Link Checker 1.0.1"));
    EXPECT_EQ(form().ScanningIndex, -1);
    EXPECT_NE(form().UpdateCheck, nullptr); // the daily update check has begun
    EXPECT_TRUE(form().ConnectionCheckTimer.isActive());
    EXPECT_TRUE(form().acceptDrops());
    bool reportFound = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataPath)) {
        if (entry.path().extension() == ".log")
            reportFound = ReadWholeFile(entry.path()).find("Graphic card:") != std::string::npos;
    }
    EXPECT_TRUE(reportFound);
}

// Runs the program itself as a child process.
int RunProgram() {
    execl(BVLC_GUI_EXE, BVLC_GUI_EXE, static_cast<char*>(nullptr));
    return 127;
}

TEST(ProcessEntryTest, SecondCopyEndsAtOnceWithStatusZero) {
    NetworkTestEnvironment environment;
    StoreAcceptedLicence(); // the first copy goes straight to its window
    ChildProcess first(RunProgram);
    // Wait (bounded) until the first copy holds the lock.
    bool firstHoldsLock = false;
    for (int attempt = 0; attempt < 200 && !firstHoldsLock; ++attempt) {
        firstHoldsLock = SingleInstanceLock().AnotherInstanceRuns();
        if (!firstHoldsLock)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(firstHoldsLock);
    ChildProcess second(RunProgram);
    EXPECT_EQ(second.Wait(10s), std::optional<int>(0));
    // The first copy still runs; it is ended when `first` goes.
    EXPECT_TRUE(SingleInstanceLock().AnotherInstanceRuns());
}

} // namespace
} // namespace bvlc::test
