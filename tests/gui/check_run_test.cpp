#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/image_lists.h"
#include "main_window_fixture.h"
#include "support/jumping_clock.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"

#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <optional>
#include <set>
#include <thread>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

// paths: /ok, /dead, /error, and /slow/<ms> answering 200 after that many milliseconds.
class CheckRunTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_log.emplace(); // after the window set up its own log
        m_server.server().Get("/ok",
                              [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        m_server.server().Get("/dead",
                              [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        m_server.server().Get("/error",
                              [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // 429 with retry-After: 30 for its first request, then 200.
        m_server.server().Get("/busy", [this](const httplib::Request&, httplib::Response& res) {
            if (m_busyAsked++ == 0) {
                res.status = 429;
                res.set_header("Retry-After", "30");
            }
        });
        m_server.server().Get(
            R"(/slow/(\d+)(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
                const int inFlight = ++m_inFlight;
                for (int seen = m_maxInFlight.load();
                     inFlight > seen && !m_maxInFlight.compare_exchange_weak(seen, inFlight);) {
                }
                m_server.hold(std::chrono::milliseconds(std::stoi(req.matches[1].str())));
                --m_inFlight;
                res.status = 200;
            });
        m_server.start();
        // Every change of a status cell records which row shows which ping frame, and how many
        // rows show one at once.
        QObject::connect(&model(), &QAbstractItemModel::dataChanged, [this](const QModelIndex& from) {
            const int icon =
                from.siblingAtColumn(LinkListModel::StatusColumn).data(LinkListModel::StatusIconRole).toInt();
            if (icon >= status_icon::FirstPing && icon < status_icon::FirstPing + status_icon::PingFrames)
                m_frames.insert({from.row(), icon - status_icon::FirstPing});
            m_maxProbed = std::max(m_maxProbed, model().probedRowCount());
        });
    }

    QString url(const std::string& path) const { return QString::fromStdString(m_server.url(path)); }

    // Starts the Check command and waits (bounded) for the run's end.
    bool runCheck(std::chrono::milliseconds limit = 20s) {
        QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
        action("checkAction").trigger();
        return finished.count() > 0 || finished.wait(static_cast<int>(limit.count()));
    }

    std::vector<std::int32_t> results() {
        std::vector<std::int32_t> results;
        for (const LinkItem& item : model().rows())
            results.push_back(item.result);
        return results;
    }

    std::optional<LogCapture> m_log;
    LoopbackServer m_server;
    std::set<std::pair<int, int>> m_frames;
    std::size_t m_maxProbed = 0;
    std::atomic<int> m_inFlight = 0;
    std::atomic<int> m_maxInFlight = 0; // requests the server answered at once
    std::atomic<int> m_busyAsked = 0;
};

// The run's clock jumps only when the test moves it, so the window shows a wait of 30 s standing.
class WaitingRunTest : public CheckRunTest {
protected:
    void startOnJumpingClock() {
        window().setProbeServices([this] {
            ProbeServices services = defaultProbeServices();
            services.clock = m_clock;
            return services;
        });
        window().addLinksFromText(url("/busy") + "\n" + url("/ok"));
        action("checkAction").trigger();
        ASSERT_TRUE(window().isCheckRunning());
    }
    QString statusText(int row) {
        return model().index(row, LinkListModel::StatusColumn).data(Qt::DisplayRole).toString();
    }

    std::shared_ptr<JumpingClock> m_clock = std::make_shared<JumpingClock>();
};

TEST_F(WaitingRunTest, ARowWaitingForItsHostCountsDownAndTheStatusBarSaysSo) {
    startOnJumpingClock();
    QTRY_COMPARE_WITH_TIMEOUT(statusText(0), QStringLiteral("waiting for host \u2014 30 s"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(statusBar().progressText()->text(), QStringLiteral("0 / 2, 1 waiting"), 10000);
    m_clock->jumpTo(m_clock->now() + 12s);
    QTRY_COMPARE_WITH_TIMEOUT(statusText(0), QStringLiteral("waiting for host \u2014 18 s"), 10000);
    window().setInterfaceLanguage(InterfaceLanguage::German);
    QTRY_COMPARE_WITH_TIMEOUT(statusText(0), QStringLiteral("wartet auf Host \u2014 18 s"), 10000);
    window().setInterfaceLanguage(InterfaceLanguage::English);

    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    m_clock->jumpTo(m_clock->now() + 18s);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(results(), (std::vector<std::int32_t>{200, 200}));
    EXPECT_EQ(m_busyAsked.load(), 2);
    EXPECT_NE(m_log->text().find("Link check: 200 " + m_server.url("/busy") +
                                 " [unknown] (2 attempts, waited 30 s)"),
              std::string::npos)
        << m_log->text();
}

TEST_F(WaitingRunTest, EscapeEndsAWaitAtOnceAndLeavesTheRowUnchecked) {
    startOnJumpingClock();
    QTRY_COMPARE_WITH_TIMEOUT(statusText(0), QStringLiteral("waiting for host \u2014 30 s"), 10000);
    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    QTest::keyClick(&grid(), Qt::Key_Escape);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(1000));
    EXPECT_EQ(model().rows()[0].result, link_status::Unchecked);
    EXPECT_NE(statusText(0), QStringLiteral("waiting for host \u2014 30 s"));
}

TEST_F(CheckRunTest, RunStoresEachRowsStatusAndPassesOverFinalRows) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckJobs", 1));
    window().addLinksFromText(url("/ok") + "\n" + url("/dead") + "\n" + url("/error") + "\n" +
                              url("/slow/1500") + "\n" + url("/ok?final"));
    setResult(4, 404); // final: not probed again
    ASSERT_TRUE(action("checkAction").isEnabled());
    ASSERT_TRUE(runCheck());
    EXPECT_EQ(results(), (std::vector<std::int32_t>{200, 404, 500, 200, 404}));
    EXPECT_FALSE(window().isCheckRunning());
    EXPECT_EQ(model().probedRowCount(), 0u);
    EXPECT_EQ(m_maxProbed, 1u) << "one link at a time";
    EXPECT_TRUE(action("checkAction").isEnabled());
    EXPECT_FALSE(statusBar().progress()->isVisible());
    // The last visited row is the selected and the current one, and the commands follow it again.
    EXPECT_EQ(selectedRows(), std::vector<int>{4});
    EXPECT_EQ(grid().currentIndex().row(), 4);
    EXPECT_TRUE(action("deleteAction").isEnabled());
    // The slow row played the ping animation: frames from the poll timer's ticks, each in range.
    std::set<int> slowRowFrames;
    for (const auto& [row, frame] : m_frames) {
        EXPECT_TRUE(frame >= 0 && frame < status_icon::PingFrames) << frame;
        if (row == 3)
            slowRowFrames.insert(frame);
    }
    EXPECT_GE(slowRowFrames.size(), 3u); // a loaded machine may coalesce a few ticks
    const std::string text = m_log->text();
    EXPECT_NE(text.find("Start checking 5 links"), std::string::npos);
    EXPECT_NE(text.find("Link check: 500 " + m_server.url("/error") + " [unknown]"), std::string::npos);
    EXPECT_EQ(text.find("Link check: 404 " + m_server.url("/ok?final")), std::string::npos);
}

TEST_F(CheckRunTest, WindowStaysResponsiveAndCommandsAreOffDuringARun) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckJobs", 1));
    window().addLinksFromText(url("/slow/600") + "\n" + url("/ok"));
    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    action("checkAction").trigger();
    ASSERT_TRUE(window().isCheckRunning());
    // A timer of the window's thread fires while the first probe is out.
    bool timerFired = false;
    QTimer::singleShot(100, [&] { timerFired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerFired && model().isProbed(0); }));
    EXPECT_TRUE(window().isCheckRunning()) << "the first probe is still out";
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    for (const char* name :
         {"checkAction", "copyAction", "pasteAction", "cutAction", "deleteAction", "openLinkAction"})
        EXPECT_FALSE(action(name).isEnabled()) << name;
    EXPECT_TRUE(statusBar().progress()->isVisible());
    EXPECT_EQ(statusBar().progressText()->text(), QStringLiteral("0 / 2"));
    // A second Check does nothing; rows pasted now are not visited by this run.
    window().checkLinks();
    window().addLinksFromText(url("/dead"));
    EXPECT_FALSE(action("checkAction").isEnabled());
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(results(), (std::vector<std::int32_t>{200, 200, 0}));
    EXPECT_TRUE(action("checkAction").isEnabled());
}

// The row in flight is cut off and stays unchecked, for the next run.
TEST_F(CheckRunTest, EscapeStopsTheRunAtOnceWithoutTheRowInFlight) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckJobs", 1));
    QString text;
    for (int i = 0; i < 6; ++i)
        text += url("/slow/200/" + std::to_string(i)) + "\n";
    window().addLinksFromText(text);
    bool escapeSent = false;
    QObject::connect(&model(), &QAbstractItemModel::dataChanged, [&] {
        if (!escapeSent && model().isProbed(3)) {
            escapeSent = true;
            QTest::keyClick(&grid(), Qt::Key_Escape);
        }
    });
    ASSERT_TRUE(runCheck());
    EXPECT_TRUE(escapeSent);
    EXPECT_EQ(results(), (std::vector<std::int32_t>{200, 200, 200, 0, 0, 0}));
    EXPECT_NE(m_log->text().find("Aborted at 2"), std::string::npos);
}

// An Esc that closes a menu belongs to the menu: the run goes on. Only one that reaches the window
// (here through the grid, which leaves the key to it) stops the run.
TEST_F(CheckRunTest, EscapeThatClosesAMenuLeavesTheRunAlone) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckJobs", 1));
    GatedProbes probes;
    addNumberedLinks(2);
    startHeldRun(probes);
    for (QMenu* open : {&menu("gridMenu"), &menu("editMenu")}) {
        SCOPED_TRACE(open->objectName().toStdString());
        open->popup(window().mapToGlobal(QPoint(20, 20)));
        QTest::keyClick(open, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(open->isVisible());
        EXPECT_TRUE(window().isCheckRunning());
    }
    QTest::keyClick(&grid(), Qt::Key_Escape);
    QApplication::processEvents(); // the stop takes effect before the held probe could answer
    finishHeldRun(probes);
    EXPECT_EQ(results(), (std::vector<std::int32_t>{0, 0})) << "the row in flight is cut off at once";
}

// Several links are probed at once, each row playing its own animation; each result lands the
// moment its probe is answered, the fastest first.
TEST_F(CheckRunTest, LinksCheckedAtOnceFollowTheSettings) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckJobs", 3));
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckPerHost", 3));
    QString text;
    for (int i = 0; i < 6; ++i)
        text += url("/slow/" + std::to_string(600 - i * 100)) + "\n";
    window().addLinksFromText(text);
    std::vector<int> finishedRows;
    QObject::connect(&model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         if (from.column() == 0 && to.column() == LinkListModel::ColumnCount - 1)
                             finishedRows.push_back(from.row());
                     });
    ASSERT_TRUE(runCheck());
    EXPECT_EQ(results(), std::vector<std::int32_t>(6, 200));
    std::vector<int> sorted = finishedRows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const auto place = [&](int row) { return std::find(finishedRows.begin(), finishedRows.end(), row); };
    EXPECT_LT(place(2), place(0)) << "row 2 answers 200 ms before row 0";
    EXPECT_GE(m_maxProbed, 2u) << "several rows showed the animation at once";
    EXPECT_GE(m_maxInFlight, 2);
    EXPECT_LE(m_maxInFlight, 3) << "never more links at once than the setting allows";
}

// One link hangs; those after it answer at once and show in the grid, the progress and the
// summary while it is still out.
TEST_F(CheckRunTest, ResultsShowTheMomentEachLinkIsAnsweredBehindAHangingOne) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckJobs", 8));
    QString text = url("/slow/60000") + "\n";
    for (int i = 1; i <= 5; ++i)
        text += url("/dead?" + std::to_string(i)) + "\n";
    window().addLinksFromText(text);
    action("checkAction").trigger();
    QTRY_VERIFY_WITH_TIMEOUT(results() == (std::vector<std::int32_t>{0, 404, 404, 404, 404, 404}), 10000);
    EXPECT_TRUE(model().isProbed(0));
    const QModelIndex hanging = model().index(0, LinkListModel::StatusColumn);
    EXPECT_EQ(hanging.data().toString(), QStringLiteral("checking\u2026")) << "not only a spinner";
    window().setInterfaceLanguage(InterfaceLanguage::German);
    EXPECT_EQ(hanging.data().toString(), QStringLiteral("wird geprüft\u2026"));
    window().setInterfaceLanguage(InterfaceLanguage::English);
    EXPECT_EQ(statusBar().progressText()->text(), QStringLiteral("5 / 6"));
    EXPECT_TRUE(statusBar().summary()->text().contains(QStringLiteral("5 dead")))
        << statusBar().summary()->text().toStdString();
    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    window().stopCheck();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_EQ(results(), (std::vector<std::int32_t>{0, 404, 404, 404, 404, 404}));
}

TEST_F(CheckRunTest, OptionsComeFromTheSettingsTable) {
    const CheckOptions defaults = checkOptionsFromSettings();
    EXPECT_EQ(defaults.timeout, std::chrono::seconds(10));
    EXPECT_EQ(defaults.jobs, 8u);
    EXPECT_EQ(defaults.perHost, 4u);
    regWriteInteger(reg::SettingsKey, "CheckTimeout", 3);
    regWriteInteger(reg::SettingsKey, "CheckJobs", 1);
    regWriteInteger(reg::SettingsKey, "CheckPerHost", 60);
    const CheckOptions stored = checkOptionsFromSettings();
    EXPECT_EQ(stored.timeout, std::chrono::seconds(3));
    EXPECT_EQ(stored.jobs, 1u);
    EXPECT_EQ(stored.perHost, 50u) << "out of range: pulled into it, as Preferences shows it";
}

TEST_F(CheckRunTest, WaitLimitFollowsTheCheckTimeoutSetting) {
    ASSERT_TRUE(regWriteInteger(reg::SettingsKey, "CheckTimeout", 1));
    window().addLinksFromText(url("/slow/2500") + "\n" + url("/ok"));
    ASSERT_TRUE(runCheck());
    // The server answers 200 after 2.5 s: the row kept the value of a probe cut off at 1 s.
    EXPECT_EQ(results(), (std::vector<std::int32_t>{link_status::NoResponse, 200}));
}

TEST_F(CheckRunTest, EnterKeyStartsTheRunOnlyWhileCheckIsEnabled) {
    window().addLinksFromText(url("/ok"));
    setInternet(false);
    EXPECT_FALSE(action("checkAction").isEnabled());
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_FALSE(window().isCheckRunning());
    EXPECT_EQ(results(), std::vector<std::int32_t>{0});
    setInternet(true);
    EXPECT_TRUE(action("checkAction").isEnabled());
    QSignalSpy finished(&window(), &MainWindow::checkRunFinished);
    QTest::keyClick(&grid(), Qt::Key_Return);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_EQ(results(), std::vector<std::int32_t>{200});
}

TEST_F(CheckRunTest, NoInternetKeepsCheckOffAndShowsTheOfflineIcon) {
    window().addLinksFromText(url("/ok"));
    setInternet(false);
    EXPECT_FALSE(action("checkAction").isEnabled());
    EXPECT_FALSE(statusBar().connectivity()->internet());
    child<QTimer>("connectivityTimer")->setInterval(10);
    m_internet = true;
    QTRY_VERIFY_WITH_TIMEOUT(action("checkAction").isEnabled(), 2000);
    EXPECT_TRUE(statusBar().connectivity()->internet());
}

} // namespace
} // namespace bvlc::test
