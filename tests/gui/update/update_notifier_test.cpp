#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/support/url_capture.h"
#include "gui/ui/modal_helper.h"
#include "gui/ui/update_form.h"
#include "gui/ui/update_notifier.h"
#include "gui/update/update_test_files.h"
#include "gui/update/wait_until.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace bvlc {
namespace {

constexpr double Today = 45658.4;
constexpr std::uint32_t AppVersion = 0x01000100;
constexpr std::string_view Links = "https://example.com/de\r\nhttps://example.com/en";

// What the update dialog showed, and how the test answered it.
struct DialogSeen {
    bool shown = false;
    QString title, version, text, link;
};

// Answers the next update dialog with "Download" or "OK".
void answerNextDialog(bool download, DialogSeen& seen) {
    test::whenModalShows<UpdateDialog>(
        [download, &seen](UpdateDialog* dialog) {
            if (!dialog) {
                return;
            }
            seen = {true, dialog->windowTitle(),
                    dialog->findChild<QLabel*>(QStringLiteral("versionLabel"))->text(),
                    dialog->findChild<QPlainTextEdit*>(QStringLiteral("descriptionText"))->toPlainText(),
                    dialog->downloadLink()};
            dialog
                ->findChild<QPushButton*>(download ? QStringLiteral("downloadButton")
                                                   : QStringLiteral("okButton"))
                ->click();
        },
        20000);
}

class UpdateNotifierTest : public ::testing::Test {
protected:
    UpdateNotifierTest() {
        form.resize(800, 600);
        form.show();
    }

    std::unique_ptr<UpdateNotifier> Start() {
        UpdateCheckSettings settings;
        settings.url = "http://127.0.0.1:9/LCupdates.cdb";
        settings.updateFile = env.root() / "LCupdates.cdb";
        settings.appVersion = AppVersion;
        settings.german = [] { return false; };
        settings.now = [this] { return now; };
        settings.download = [this](const std::string&, std::stop_token) {
            ++m_downloads;
            return UpdateDownloadResult{m_served, m_downloadStatus, 0};
        };
        settings.readPictureScheduledAt = [this] { return pictureScheduledAt; };
        settings.storePictureScheduledAt = [this](double value) { pictureScheduledAt = value; };
        settings.statusBarHeight = [] { return 30; };
        settings.tickInterval = std::chrono::milliseconds(5);
        auto notifier = std::make_unique<UpdateNotifier>(&form, std::move(settings));
        QSignalSpy evaluated(notifier.get(), &UpdateNotifier::updateInfoEvaluated);
        notifier->downloadUpdateInfo();
        EXPECT_TRUE(evaluated.wait(10000));
        return notifier;
    }

    test::TempEnvironment env;
    test::LogCapture log;
    QWidget form;
    test::UrlCapture browser;
    double now = Today;
    double pictureScheduledAt = Today - 10;
    ByteVector m_served;
    std::int32_t m_downloadStatus = 0;
    std::atomic<int> m_downloads = 0;
};

TEST_F(UpdateNotifierTest, PictureSlidesInFirstThenTheDialogIsAnsweredWithOk) {
    m_served = test::updateFile(0x02000005, 0x80, {}, test::solidPng({40, 20}, Qt::blue), Links);
    auto notifier = Start();
    ASSERT_NE(notifier->adsImage(), nullptr);
    EXPECT_DOUBLE_EQ(pictureScheduledAt, Today); // the showing is recorded
    EXPECT_TRUE(notifier->announcementPending());
    auto* ads = notifier->adsImage();
    ASSERT_TRUE(test::waitUntil([&] { return ads->animationRunning(); }));
    EXPECT_TRUE(ads->panel()->isVisible());

    DialogSeen seen;
    answerNextDialog(false, seen);
    notifier->onShowUpdateElapsed();
    EXPECT_FALSE(seen.shown) << "the dialog waits for the picture to be gone";
    while (!ads->animationFinished()) {
        ads->onSlideTick();
    }
    ASSERT_TRUE(test::waitUntil([&] { return seen.shown; }));

    EXPECT_EQ(seen.title, "Update");
    EXPECT_EQ(seen.version, "2.0.0");
    EXPECT_EQ(seen.text, "New\nFaster\n");
    EXPECT_EQ(seen.link, "https://example.com/en");
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(notifier->announcementPending());
    EXPECT_DOUBLE_EQ(regReadFloat(reg::LastKey, "UpdateInfo"), Today);
    EXPECT_EQ(regReadInteger(reg::LastKey, "UpdateInfoVersion"), 0x020000);

    // A later start the same day has it announced already, and the file comes from the local copy.
    now += 0.1;
    auto again = Start();
    EXPECT_EQ(m_downloads, 1);
    EXPECT_EQ(again->newVersionId(), 0x02000005u);
    EXPECT_FALSE(again->announcementPending());
}

TEST_F(UpdateNotifierTest, DownloadOpensTheLinkAndClosesTheWindow) {
    m_served = test::updateFile(0x01000200, 0x00, {}, {}, Links);
    auto notifier = Start();
    EXPECT_EQ(notifier->adsImage(), nullptr); // no picture: the object is dropped
    DialogSeen seen;
    answerNextDialog(true, seen);
    ASSERT_TRUE(test::waitUntil([&] { return seen.shown; }));
    ASSERT_TRUE(test::waitUntil([&] { return !form.isVisible(); }));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0], QUrl("https://example.com/en"));
}

TEST_F(UpdateNotifierTest, DownloadNeverOpensALinkThatIsNoWebAddress) {
    m_served = test::updateFile(0x01000200, 0x00, {}, {}, "file:///etc/passwd\r\nfile:///etc/passwd");
    auto notifier = Start();
    DialogSeen seen;
    answerNextDialog(true, seen);
    ASSERT_TRUE(test::waitUntil([&] { return seen.shown; }));
    ASSERT_TRUE(test::waitUntil([&] { return !form.isVisible(); }));
    EXPECT_TRUE(browser.opened.isEmpty());
}

TEST_F(UpdateNotifierTest, NothingDueMeansNoDialogAndNoPicture) {
    struct Case {
        const char* what;
        ByteVector file;
        std::int32_t status;
        double pictureScheduledAt;
        double expectedPictureScheduledAt;
    };
    const Case cases[] = {
        {"same version, bit 7 clear", test::updateFile(AppVersion, 0x05, {}, {}, Links), 0, 1.0, 1.0},
        {"older version, picture first due",
         test::updateFile(1, 0x83, {}, test::solidPng({4, 4}, Qt::red), Links), 0, 0.0, Today},
        {"failed download, no copy", test::updateFile(0x7F000000, 0x80, {}, {}, Links), -3, 1.0, 1.0},
        {"damaged file", ByteVector(100, 0x4C), 0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(env.root() / "LCupdates.cdb");
        regDeleteValue(reg::LastKey, "UpdateCheck");
        m_served = c.file;
        m_downloadStatus = c.status;
        pictureScheduledAt = c.pictureScheduledAt;
        auto notifier = Start();
        EXPECT_TRUE(!notifier->adsImage() || !notifier->adsImage()->panel()) << c.what;
        EXPECT_FALSE(notifier->announcementPending()) << c.what;
        EXPECT_DOUBLE_EQ(pictureScheduledAt, c.expectedPictureScheduledAt) << c.what;
        ASSERT_TRUE(test::waitUntil([&] { return !notifier->pictureDelayRunning(); })) << c.what;
    }
    const auto lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error|Download update info error -3/0"), lines.end());
}

// The download below would hang for a minute; the test's own time-out guards the "at once".
TEST_F(UpdateNotifierTest, ClosingDuringTheDownloadStopsItAndDeliversNothing) {
    UpdateCheckSettings settings;
    settings.updateFile = env.root() / "LCupdates.cdb";
    settings.german = [] { return false; };
    settings.now = [] { return Today; };
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    settings.download = [&](const std::string&, std::stop_token stop) {
        started = true;
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        stopped = never.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; }) ||
                  stop.stop_requested();
        return UpdateDownloadResult{{}, -3, 0};
    };
    auto notifier = std::make_unique<UpdateNotifier>(&form, std::move(settings));
    notifier->downloadUpdateInfo();
    ASSERT_TRUE(test::waitUntil([&] { return started.load(); }));
    notifier.reset();
    EXPECT_TRUE(stopped);
    // A result posted to the gone object must not run.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace bvlc
