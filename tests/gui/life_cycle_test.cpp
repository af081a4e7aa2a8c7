#include "core/log/logging_setup.h"
#include "core/platform/single_instance_lock.h"
#include "core/results/results_store_start.h"
#include "core/settings/app_data_path.h"
#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/ui/update_notifier.h"
#include "gui/update/update_test_files.h"
#include "main_window_fixture.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/loopback_server.h"
#include "support/served_file.h"

#include <QDialog>
#include <QTimer>

#include <csignal>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

class LifeCycleTest : public MainWindowTest {};

TEST_F(LifeCycleTest, StartUpPreparesDataFolderSettingsAndLog) {
    const std::filesystem::path dataPath = m_environment.dataHome() / "Brantevo" / "BvLC";
    EXPECT_TRUE(std::filesystem::is_directory(dataPath));
    EXPECT_TRUE(regReadBool(reg::LastKey, "ForceDirectories"));
    EXPECT_EQ(regReadInteger(reg::SettingsKey, "CheckTimeout"), 10);
    EXPECT_TRUE(regReadBool(reg::SettingsKey, "FollowDarkMode"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Brantevo Link Checker 1.0.1"));
    EXPECT_FALSE(window().isCheckRunning());
    EXPECT_NE(child<UpdateNotifier>("updateNotifier"), nullptr); // the daily update check has begun
    EXPECT_TRUE(child<QTimer>("connectivityTimer")->isActive());
    EXPECT_TRUE(window().acceptDrops());
    bool reportFound = false;
    for (const auto& entry : std::filesystem::directory_iterator(dataPath)) {
        if (entry.path().extension() == ".log")
            reportFound = readWholeFile(entry.path()).find("Graphic card:") != std::string::npos;
    }
    EXPECT_TRUE(reportFound);
}

// Start-up reads "NoLogFile" and hands it to the log set-up: no log file is opened then.
TEST_F(LifeCycleTest, NoLogFileSettingKeepsStartUpFromWritingALog) {
    const std::filesystem::path dataPath = m_environment.dataHome() / "Brantevo" / "BvLC";
    const auto logFiles = [&dataPath] {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(dataPath)) {
            if (entry.path().extension() == ".log")
                found.push_back(entry.path());
        }
        return found;
    };
    ASSERT_FALSE(logFiles().empty()) << "the first start writes its log";
    for (const auto& file : logFiles())
        std::filesystem::remove(file);

    ASSERT_TRUE(regWriteBool(reg::SettingsKey, "NoLogFile", true));
    recreateWindow();
    EXPECT_TRUE(logFiles().empty());

    ASSERT_TRUE(regWriteBool(reg::SettingsKey, "NoLogFile", false));
    recreateWindow();
    EXPECT_EQ(logFiles().size(), 1u) << "switched on again, the next start writes it";
}

// The logo is the icon of every window of the program, the title bar's and the task switcher's.
TEST_F(LifeCycleTest, ProgramLogoIsTheApplicationsWindowIcon) {
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
    EXPECT_EQ(window().windowIcon().cacheKey(), icon.cacheKey());
    QDialog dialog;
    EXPECT_EQ(dialog.windowIcon().cacheKey(), icon.cacheKey());
}

// Without HOME, XDG_DATA_HOME and a home in the password database there is no data folder: the window starts,
// runs its update check, and writes nothing into the current directory (neither the update file nor a log).
TEST(DataFolderTest, NoneKnownMeansNothingInTheCurrentDirectory) {
    NetworkTestEnvironment environment;
    storeAcceptedLicence();
    const std::filesystem::path working = environment.root() / "working";
    std::filesystem::create_directories(working);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(working);
    environment.set("XDG_DATA_HOME", std::nullopt);
    environment.set("HOME", std::nullopt);
    environment.set("BVLC_TEST_ACCOUNT_HOME", ""); // the account has no home either
    // A downloadable file, which a known data folder would keep as its local copy.
    LoopbackServer server;
    std::atomic<int> requests = 0;
    serveFile(server, "/LCupdates.cdb", updateFile(0x01000100, 0, {}, {}, ""), requests);
    server.start();
    environment.set("BVLC_UPDATE_URL", server.url("/LCupdates.cdb"));
    {
        const std::unique_ptr<MainWindow> started = startMainWindow(licenceNeverAsked());
        ASSERT_NE(started, nullptr);
        MainWindow& window = *started;
        auto* notifier = window.findChild<UpdateNotifier*>(QStringLiteral("updateNotifier"));
        ASSERT_NE(notifier, nullptr);
        QSignalSpy evaluated(notifier, &UpdateNotifier::updateInfoEvaluated);
        window.show();
        EXPECT_TRUE(evaluated.count() > 0 || evaluated.wait(20000));
        window.close();
    }
    std::filesystem::current_path(previous);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(std::filesystem::is_empty(working));
}

// Runs the program itself as a child process.
int runProgram() {
    execl(BVLC_GUI_EXE, BVLC_GUI_EXE, static_cast<char*>(nullptr));
    return 127;
}

TEST(ProcessEntryTest, SecondCopyEndsAtOnceWithStatusZero) {
    NetworkTestEnvironment environment;
    storeAcceptedLicence(); // the first copy goes straight to its window
    ChildProcess first(runProgram);
    // wait (bounded) until the first copy holds the lock.
    bool firstHoldsLock = false;
    for (int attempt = 0; attempt < 200 && !firstHoldsLock; ++attempt) {
        firstHoldsLock = SingleInstanceLock().anotherInstanceRuns();
        if (!firstHoldsLock)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(firstHoldsLock);
    ChildProcess second(runProgram);
    EXPECT_EQ(second.wait(10s), std::optional<int>(0));
    // The first copy still runs; it is ended when `first` goes.
    EXPECT_TRUE(SingleInstanceLock().anotherInstanceRuns());
}

// SIGTERM, SIGINT and SIGHUP end the window as Close does: the links it took in are kept in the
// results store.
TEST(ProcessEntryTest, QuitSignalsSaveTheListLikeClose) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        NetworkTestEnvironment environment;
        storeAcceptedLicence();
        const std::filesystem::path links = environment.root() / "links.txt";
        std::ofstream(links) << "https://example.com/1\nhttps://example.com/2\n";
        const std::filesystem::path dataFolder = prepareAppDataPath();
        const std::filesystem::path log = logFilePath(dataFolder, "BvLinkChecker");
        ChildProcess program([&links] {
            execl(BVLC_GUI_EXE, BVLC_GUI_EXE, links.c_str(), static_cast<char*>(nullptr));
            return 127;
        });
        // Bounded: the window logs when the file's links are in.
        bool taken = false;
        for (int attempt = 0; attempt < 600 && !taken; ++attempt) {
            taken = readWholeFile(log).find("Files read: 1, links added: 2") != std::string::npos;
            if (!taken)
                std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(taken) << readWholeFile(log);
        ASSERT_EQ(kill(program.pid(), signal), 0);
        EXPECT_EQ(program.wait(10s), std::optional<int>(0));
        EXPECT_EQ(startResultsStore(resultsStorePathIn(dataFolder), {}, 1s).rows.size(), 2u);
    }
}

} // namespace
} // namespace bvlc::test
