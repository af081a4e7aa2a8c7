#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/image_lists.h"
#include "main_window_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <optional>
#include <set>
#include <thread>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

// Paths: /ok, /dead, /error, and /slow/<ms> answering 200 after that many milliseconds.
class CheckRunTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        log_.emplace(); // after the window set up its own log
        server_.server().Get("/ok",
                             [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server_.server().Get("/dead",
                             [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server_.server().Get("/error",
                             [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        server_.server().Get(R"(/slow/(\d+)(/.*)?)",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 server_.hold(std::chrono::milliseconds(std::stoi(req.matches[1].str())));
                                 res.status = 200;
                             });
        server_.start();
        // Every repaint of a row records which row shows which ping frame.
        QObject::connect(&model(), &QAbstractItemModel::dataChanged, [this] {
            if (form().ScanningIndex >= 0)
                frames_.insert({form().ScanningIndex, form().ScanningIconIndex});
        });
    }

    QString Url(const std::string& path) const { return QString::fromStdString(server_.url(path)); }

    // Starts the Check command and waits (bounded) for the run's end.
    bool RunCheck(std::chrono::milliseconds limit = 20s) {
        QSignalSpy finished(&form(), &TForm2::checkRunFinished);
        form().Check1->trigger();
        return finished.count() > 0 || finished.wait(static_cast<int>(limit.count()));
    }

    std::vector<std::int32_t> Results() const {
        std::vector<std::int32_t> results;
        for (const TLinkItem& item : form_->LinkList)
            results.push_back(item.Result);
        return results;
    }

    std::optional<LogCapture> log_;
    LoopbackServer server_;
    std::set<std::pair<int, int>> frames_;
};

TEST_F(CheckRunTest, RunStoresEachRowsStatusAndPassesOverFinalRows) {
    form().AddLinksFromText(Url("/ok") + "\n" + Url("/dead") + "\n" + Url("/error") + "\n" +
                            Url("/slow/1500") + "\n" + Url("/ok?final"));
    form().LinkList[4].Result = 404; // final: not probed again
    ASSERT_TRUE(form().Check1->isEnabled());
    ASSERT_TRUE(RunCheck());
    EXPECT_EQ(Results(), (std::vector<std::int32_t>{200, 404, 503, 200, 404}));
    EXPECT_FALSE(form().CheckRunning);
    EXPECT_EQ(form().ScanningIndex, -1);
    EXPECT_EQ(form().ScanningIconIndex, -1);
    EXPECT_TRUE(form().Check1->isEnabled());
    EXPECT_FALSE(form().StatusBar1->Progress()->isVisible());
    // The last visited row is the selected one, and the commands follow it again.
    EXPECT_EQ(SelectedRows(), std::vector<int>{4});
    EXPECT_TRUE(form().Delete1->isEnabled());
    // The slow row played the ping animation: frames from the poll timer's ticks, each in range.
    std::set<int> slowRowFrames;
    for (const auto& [row, frame] : frames_) {
        EXPECT_TRUE(frame >= 0 && frame < status_icon::PingFrames) << frame;
        if (row == 3)
            slowRowFrames.insert(frame);
    }
    EXPECT_GE(slowRowFrames.size(), 3u); // a loaded machine may coalesce a few ticks
    const std::string text = log_->Text();
    EXPECT_NE(text.find("Start checking 5 links"), std::string::npos);
    EXPECT_NE(text.find("Link check: 503 " + server_.url("/error") + " [unknown]"), std::string::npos);
    EXPECT_EQ(text.find("Link check: 404 " + server_.url("/ok?final")), std::string::npos);
}

TEST_F(CheckRunTest, WindowStaysResponsiveAndCommandsAreOffDuringARun) {
    form().AddLinksFromText(Url("/slow/600") + "\n" + Url("/ok"));
    QSignalSpy finished(&form(), &TForm2::checkRunFinished);
    form().Check1->trigger();
    ASSERT_TRUE(form().CheckRunning);
    // A timer of the window's thread fires while the first probe is out.
    bool timerFired = false;
    QTimer::singleShot(100, [&] { timerFired = true; });
    QTest::qWait(300);
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(form().ScanningIndex, 0);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    for (QAction* action :
         {form().Check1, form().Copy1, form().Paste1, form().Cut1, form().Delete1, form().Openlink1})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    EXPECT_TRUE(form().StatusBar1->Progress()->isVisible());
    EXPECT_EQ(form().StatusBar1->Progress()->text(), QStringLiteral("0 / 2"));
    // A second Check does nothing; rows pasted now are not visited by this run.
    form().Check1Click();
    form().AddLinksFromText(Url("/dead"));
    EXPECT_FALSE(form().Check1->isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(Results(), (std::vector<std::int32_t>{200, 200, 0}));
    EXPECT_TRUE(form().Check1->isEnabled());
}

TEST_F(CheckRunTest, EscapeStopsTheRunAfterTheRowInFlight) {
    QString text;
    for (int i = 0; i < 6; ++i)
        text += Url("/slow/200/" + std::to_string(i)) + "\n";
    form().AddLinksFromText(text);
    bool escapeSent = false;
    QObject::connect(&model(), &QAbstractItemModel::dataChanged, [&] {
        if (!escapeSent && form().ScanningIndex == 3) {
            escapeSent = true;
            QTest::keyClick(form().GridView1, Qt::Key_Escape);
        }
    });
    ASSERT_TRUE(RunCheck());
    EXPECT_TRUE(escapeSent);
    EXPECT_EQ(Results(), (std::vector<std::int32_t>{200, 200, 200, 200, 0, 0}));
    EXPECT_FALSE(form().DoAbort);
    EXPECT_NE(log_->Text().find("Aborted at 3"), std::string::npos);
}

TEST_F(CheckRunTest, WaitLimitFollowsTheCheckTimeoutSetting) {
    ASSERT_TRUE(RegWriteInteger(reg::SettingsKey, "CheckTimeout", 1));
    form().AddLinksFromText(Url("/slow/2500") + "\n" + Url("/ok"));
    ASSERT_TRUE(RunCheck());
    // The server answers 200 after 2.5 s: the row kept the value of a probe cut off at 1 s.
    EXPECT_EQ(Results(), (std::vector<std::int32_t>{link_status::NoResponse, 200}));
}

TEST_F(CheckRunTest, EnterKeyStartsTheRunOnlyWhileCheckIsEnabled) {
    form().AddLinksFromText(Url("/ok"));
    SetInternet(false);
    EXPECT_FALSE(form().Check1->isEnabled());
    QTest::keyClick(form().GridView1, Qt::Key_Return);
    EXPECT_FALSE(form().CheckRunning);
    EXPECT_EQ(Results(), std::vector<std::int32_t>{0});
    SetInternet(true);
    EXPECT_TRUE(form().Check1->isEnabled());
    QSignalSpy finished(&form(), &TForm2::checkRunFinished);
    QTest::keyClick(form().GridView1, Qt::Key_Return);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_EQ(Results(), std::vector<std::int32_t>{200});
}

TEST_F(CheckRunTest, NoInternetKeepsCheckOffAndShowsTheOfflineIcon) {
    form().AddLinksFromText(Url("/ok"));
    SetInternet(false);
    EXPECT_FALSE(form().Internet);
    EXPECT_FALSE(form().Check1->isEnabled());
    EXPECT_FALSE(form().StatusBar1->Panel1()->Internet());
    form().ConnectionCheckTimer.setInterval(10);
    internet_ = true;
    QTRY_VERIFY_WITH_TIMEOUT(form().Check1->isEnabled(), 2000);
    EXPECT_TRUE(form().StatusBar1->Panel1()->Internet());
}

} // namespace
} // namespace bvlc::test
