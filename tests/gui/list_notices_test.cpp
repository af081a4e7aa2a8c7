// The desktop notices of scheduled checks, on a D-Bus daemon of the test's own with a notification
// server that owns org.freedesktop.Notifications and records what it receives.
#include "gui/app/desktop/desktop_notifier.h"
#include "gui/app/list/list_scheduler.h"
#include "gui/support/fake_notification_server.h"
#include "gui/ui/fake_portal.h"
#include "main_window_fixture.h"
#include "support/named_links_server.h"

#include <QSignalSpy>
#include <QTest>

namespace bvlc::test {
namespace {

using namespace std::chrono_literals;

constexpr StoreTime Noon{std::chrono::seconds(1'800'000'000)};

class ListNoticesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start";
        m_environment.set("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toStdString());
        m_notices = std::make_unique<FakeNotificationServer>(m_bus.address());
        ASSERT_TRUE(m_notices->registered());
        recreateWindow(); // its notifier on the test's bus
        window().setProbeServices({});
        qRegisterMetaType<ScheduledCheckNews>();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        m_notices.reset();
    }
    std::string url(const char* name) { return m_server.url(name); }
    // A second list, "Forum A", shown, whose links were all OK a day ago.
    void makeForum(std::initializer_list<const char*> names) {
        ASSERT_TRUE(window().addNamedList(QStringLiteral("Forum A")));
        QString text;
        for (const char* name : names)
            text += QString::fromStdString(url(name)) + QLatin1Char('\n');
        window().addLinksFromText(text);
        for (int row = 0; row < model().rowCount(); ++row) {
            LinkItem item = model().rows()[static_cast<std::size_t>(row)];
            item.result = 200;
            item.history.checkedAt = Noon - 25h;
            ASSERT_TRUE(model().storeResult(row, item));
        }
    }
    // One scheduled check at `now`, waited for (bounded).
    void runScheduledCheck(StoreTime now) {
        ListScheduler& scheduler = window().scheduler();
        scheduler.setClock([now] { return now; });
        QSignalSpy ended(&scheduler, &ListScheduler::scheduledCheckEnded);
        scheduler.checkDueLists();
        ASSERT_TRUE(scheduler.isChecking());
        ASSERT_TRUE(ended.wait(20000));
    }
    DesktopNotifier& notifier() { return *child<DesktopNotifier>("desktopNotifier"); }
    // Waits (bounded) for the notices handed to the bus to reach the server.
    std::vector<ReceivedNotice> receivedNotices() {
        for (int round = 0; round < 500 && notifier().pendingCount() > 0; ++round)
            QTest::qWait(10);
        return m_notices->received();
    }

    PrivateBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_notices;
    NamedLinksServer m_server;
};

TEST_F(ListNoticesTest, ADeathFoundOutOfSightSendsOneNoticeWhoseActionShowsTheRows) {
    makeForum({"a", "b", "c"});
    ASSERT_TRUE(window().showListAt(0));
    window().setListSchedule(1, ListSchedule::Daily);
    m_server.setStatus("b", 404);
    m_server.setStatus("c", 410);
    runScheduledCheck(Noon);
    std::vector<ReceivedNotice> notices = receivedNotices();
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].summary, QStringLiteral("2 links died in ‘Forum A’"));
    EXPECT_EQ(notices[0].body, QString());
    EXPECT_EQ(notices[0].appName, QStringLiteral("Brantevo Link Checker"));
    EXPECT_EQ(notices[0].actions, (QStringList{QStringLiteral("default"), QStringLiteral("Show")}));

    // The notice's action opens the window on those rows.
    QSignalSpy opened(&notifier(), &DesktopNotifier::opened);
    m_notices->click(notices[0].id);
    ASSERT_TRUE(opened.wait(5000));
    EXPECT_EQ(links().size(), 3);
    EXPECT_EQ(selectedRows(), (std::vector<int>{1, 2}));

    // A day later nothing has changed: no notice. Then one link comes back.
    ASSERT_TRUE(window().showListAt(0));
    runScheduledCheck(Noon + 25h);
    EXPECT_EQ(receivedNotices().size(), 1U) << "nothing changed, nothing told";
    m_server.setStatus("c", 200);
    runScheduledCheck(Noon + 50h);
    notices = receivedNotices();
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_EQ(notices[1].summary, QStringLiteral("1 link came back in ‘Forum A’"));
}

TEST_F(ListNoticesTest, NothingIsSentWhileTheWindowIsInFrontWithThatList) {
    makeForum({"a"});
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    window().setListSchedule(1, ListSchedule::Daily); // the shown list: the window's own run
    m_server.setStatus("a", 404);
    QSignalSpy ended(&window().scheduler(), &ListScheduler::scheduledCheckEnded);
    window().scheduler().setClock([] { return Noon; });
    window().scheduler().checkDueLists();
    // A loopback answer can end the run before the call returns.
    ASSERT_TRUE(window().isCheckRunning() || ended.count() == 1);
    ASSERT_TRUE(ended.count() == 1 || ended.wait(20000));
    EXPECT_EQ(model().rows()[0].result, 404);
    EXPECT_TRUE(receivedNotices().empty()) << "the user sees it happen";
}

} // namespace
} // namespace bvlc::test
