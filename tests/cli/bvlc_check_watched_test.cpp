// bvlc-check --watched on the window's named lists, and --notify on a D-Bus daemon of the test's
// own whose notification service records what it receives.
#include "checker_process.h"
#include "core/check/run/check_record.h"
#include "core/check/verdict/status_meaning.h"
#include "core/platform/data_folder.h"
#include "core/results/list_catalogue_file.h"
#include "core/results/results_store_start.h"
#include "core/results/store_rows_added.h"
#include "support/named_links_server.h"
#include "support/network_isolation.h"
#include "support/notification_recorder.h"
#include "support/session_bus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// A session bus of the test's own with a notification service on it.
struct NoticeBus {
    explicit NoticeBus(test::NoticeAnswer answer = test::NoticeAnswer::Close)
        : notices(session.address(), answer) {}
    test::SessionBus session;
    test::NotificationRecorder notices;
};

const Strings OpenAction{"default", "Open"};

class BvlcCheckWatchedTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            m_env.set(name, std::nullopt);
        m_folder = appDataPathIn(getAppDataFolder());
        std::filesystem::create_directories(m_folder);
        // "Forum A" daily and "Quiet" without a schedule, both last checked a day ago, all OK then.
        ListCatalogue catalogue;
        catalogue.addList("Forum A", ListSchedule::Daily);
        catalogue.addList("Quiet");
        ASSERT_TRUE(saveListCatalogue(m_folder, catalogue).ok());
        fill("list-2.db", {"a", "b", "c"});
        fill("list-3.db", {"q"});
    }
    void fill(const char* file, const Strings& names) {
        std::vector<LinkItem> rows;
        for (const std::string& name : names) {
            LinkItem row{m_server.url(name)};
            row.result = 200;
            row.history.checkedAt = storeTimeNow() - 25h;
            row.history.lastOkAt = row.history.checkedAt;
            rows.push_back(row);
        }
        ASSERT_TRUE(addRowsToStore(m_folder / file, rows, 500ms).step.ok());
    }
    std::vector<LinkItem> stored(const char* file) {
        return startResultsStore(m_folder / file, {}, 500ms).rows;
    }
    test::ProcessResult run(Strings args) { return test::runChecker(args, {}, m_env.root()); }
    // Programs of the test's own on PATH, BvLinkChecker and systemd-run, that write how they were
    // started into the file returned.
    std::filesystem::path recordStarts() {
        const std::filesystem::path bin = m_env.root() / "bin";
        const std::filesystem::path started = m_env.root() / "started.txt";
        std::filesystem::create_directories(bin);
        for (const char* program : {"BvLinkChecker", "systemd-run"}) {
            {
                std::ofstream script(bin / program);
                script << "#!/bin/sh\nprintf '%s\\n' \"${BVLC_PROXY_PASSWORD-}\" > '" << started.string()
                       << ".env'\nprintf '%s\\n' " << program << " \"$@\" > '" << started.string()
                       << ".part'\nmv '" << started.string() << ".part' '" << started.string() << "'\n";
            }
            std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        m_env.set("PATH", bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
        return started;
    }
    // The arguments a recorded program was started with, once it has been: the window's start is
    // not waited for, it reads its arguments on its own time.
    static Strings startedWith(const std::filesystem::path& started) {
        const auto giveUp = std::chrono::steady_clock::now() + 20s;
        while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(std::filesystem::exists(started)) << "the window was not started";
        std::ifstream arguments(started);
        Strings lines;
        for (std::string line; std::getline(arguments, line);)
            lines.push_back(line);
        return lines;
    }

    test::NetworkTestEnvironment m_env;
    test::NamedLinksServer m_server;
    std::filesystem::path m_folder;
};

TEST_F(BvlcCheckWatchedTest, ChecksTheDueListsOnlyAndKeepsTheirHistory) {
    m_server.setStatus("b", 404);
    const test::ProcessResult first = run({"--watched", "--changed"});
    EXPECT_EQ(first.exitCode, 1) << first.err;
    EXPECT_EQ(m_server.takeRequested(), (std::set<std::string>{"a", "b", "c"}))
        << "the list off schedule is not asked";
    EXPECT_NE(first.err.find("‘Forum A’: 3 of 3 links checked, 1 newly dead, 0 back online"),
              std::string::npos)
        << first.err;
    EXPECT_EQ(first.outLines().size(), 1U) << "--changed: only the link that died";
    const std::vector<LinkItem> rows = stored("list-2.db");
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[1].result, 404);
    EXPECT_EQ(rows[1].history.previousVerdict, StatusMeaning::Ok);
    EXPECT_EQ(stored("list-3.db")[0].history.checkedAt, stored("list-3.db")[0].history.lastOkAt);

    // Checked just now: nothing is due until a day has passed.
    const test::ProcessResult second = run({"--watched"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(m_server.takeRequested().empty());
    EXPECT_NE(second.err.find("‘Forum A’: nothing due (3 links)"), std::string::npos) << second.err;
}

TEST_F(BvlcCheckWatchedTest, NotifyTellsTheSessionBusWhatDiedAndNothingWhenNothingChanged) {
    const NoticeBus bus;
    ASSERT_TRUE(bus.notices.serving()) << "dbus-daemon did not start, or the service did not take its name";
    m_env.set("DBUS_SESSION_BUS_ADDRESS", bus.session.address());
    const test::NotificationRecorder& notices = bus.notices;
    m_server.setStatus("a", 410);
    m_server.setStatus("c", 404);
    const test::ProcessResult first = run({"--watched", "--notify"});
    EXPECT_EQ(first.exitCode, 1) << first.err;
    std::vector<test::RecordedNotice> received = notices.received();
    ASSERT_EQ(received.size(), 1U) << first.err;
    EXPECT_EQ(received[0].summary, "2 links died in ‘Forum A’");
    EXPECT_EQ(received[0].body, "");
    EXPECT_EQ(received[0].appName, "Brantevo Link Checker");
    EXPECT_EQ(received[0].actions, OpenAction) << "closed unopened: the run ends without a window";
    EXPECT_EQ(first.err.find("the window"), std::string::npos) << first.err;

    // A day later on the store's clock nothing has changed: no notice.
    const std::vector<LinkItem> rows = stored("list-2.db");
    std::vector<StoredRow> older;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LinkItem row = rows[i];
        row.history.checkedAt = *row.history.checkedAt - 25h;
        older.push_back({static_cast<std::int64_t>(i), row});
    }
    ASSERT_TRUE(ResultsStore::open(m_folder / "list-2.db", 500ms).store->writeRows(older).ok());
    const test::ProcessResult second = run({"--watched", "--notify"});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(notices.received().size(), 1U) << second.err;
}

// With --state the store's name stands for the list's.
TEST_F(BvlcCheckWatchedTest, NotifyWithAStoreNamesTheStore) {
    const NoticeBus bus;
    ASSERT_TRUE(bus.notices.serving()) << "dbus-daemon did not start, or the service did not take its name";
    m_env.set("DBUS_SESSION_BUS_ADDRESS", bus.session.address());
    const test::NotificationRecorder& notices = bus.notices;
    const std::filesystem::path links = m_env.root() / "links.txt";
    std::ofstream(links) << m_server.url("x") << "\n" << m_server.url("y") << "\n";
    const Strings args{"--state", (m_env.root() / "nightly.db").string(), "--notify", links.string()};
    EXPECT_EQ(run(args).exitCode, 0);
    EXPECT_TRUE(notices.received().empty()) << "a first check changes no verdict";
    m_server.setStatus("y", 404);
    EXPECT_EQ(run(args).exitCode, 1);
    const std::vector<test::RecordedNotice> received = notices.received();
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].summary, "1 link died in ‘nightly’");
    EXPECT_TRUE(received[0].actions.empty()) << "a store is none of the window's lists";
}

// Open on a notice: bvlc-check, still on the bus, starts the window on that list with the links
// that died selected; from a systemd unit through systemd-run, so that the window outlives the
// service. Programs of the test's own on PATH record how they were started.
TEST_F(BvlcCheckWatchedTest, OpenOnANoticeStartsTheWindowOnThatListWithTheDeadRows) {
    const NoticeBus bus(test::NoticeAnswer::Open);
    ASSERT_TRUE(bus.notices.serving()) << "dbus-daemon did not start, or the service did not take its name";
    m_env.set("DBUS_SESSION_BUS_ADDRESS", bus.session.address());
    const std::filesystem::path started = recordStarts();
    // Each value in its option's argument, so that a list or link named like one of Qt's own
    // options (-platform, -reverse …) is never taken by the window's application object.
    const Strings window{"BvLinkChecker", "--list=Forum A", "--select=" + m_server.url("b")};
    struct Case {
        const char* name;
        std::optional<std::string> invocation; // set by systemd for a unit's processes
        Strings command;
    };
    Strings scoped{"systemd-run", "--user", "--scope", "--quiet", "--"};
    scoped.insert(scoped.end(), window.begin(), window.end());
    for (const Case& c :
         {Case{"not a unit", std::nullopt, window}, Case{"a systemd unit", "0123abcd", scoped}}) {
        SCOPED_TRACE(c.name);
        m_env.set("INVOCATION_ID", c.invocation);
        std::filesystem::remove(started);
        std::filesystem::remove(m_folder / "list-2.db");
        fill("list-2.db", {"a", "b", "c"});
        m_server.setStatus("b", 404);
        const test::ProcessResult result = run({"--watched", "--notify"});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        const std::vector<test::RecordedNotice> received = bus.notices.received();
        ASSERT_FALSE(received.empty()) << result.err;
        EXPECT_EQ(received.back().actions, OpenAction);
        EXPECT_NE(result.err.find("bvlc-check: opened the window on ‘Forum A’ (1 rows selected)"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(startedWith(started), c.command);
    }
}

// A link too long for one argument of a command line is left unselected: with it the window would
// not start at all. The proxy's password the run was given stays behind too.
TEST_F(BvlcCheckWatchedTest, OpenLeavesALinkTooLongForACommandLineAndThePasswordBehind) {
    const NoticeBus bus(test::NoticeAnswer::Open);
    ASSERT_TRUE(bus.notices.serving()) << "dbus-daemon did not start, or the service did not take its name";
    m_env.set("DBUS_SESSION_BUS_ADDRESS", bus.session.address());
    m_env.set("INVOCATION_ID", std::nullopt);
    const std::filesystem::path started = recordStarts();
    m_env.set("BVLC_PROXY_PASSWORD", "s3cret-of-the-run");
    const std::string longName = "b?" + std::string(200'000, 'x'); // over Linux's 128 KiB an argument
    std::filesystem::remove(m_folder / "list-2.db");
    fill("list-2.db", {"a", longName, "b"});
    m_server.setStatus("b", 404);
    const test::ProcessResult result = run({"--watched", "--notify"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("bvlc-check: opened the window on ‘Forum A’ (1 rows selected)"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(startedWith(started),
              (Strings{"BvLinkChecker", "--list=Forum A", "--select=" + m_server.url("b")}));
    std::ifstream environment(started.string() + ".env");
    std::string password = "(not started)";
    std::getline(environment, password);
    EXPECT_EQ(password, "");
}

// A service that leaves its notices on screen keeps the run no longer than --notice-wait; with 0
// the notices offer no Open.
TEST_F(BvlcCheckWatchedTest, WithoutWaitingTheNoticeOffersNoOpen) {
    const NoticeBus bus(test::NoticeAnswer::Nothing);
    ASSERT_TRUE(bus.notices.serving()) << "dbus-daemon did not start, or the service did not take its name";
    m_env.set("DBUS_SESSION_BUS_ADDRESS", bus.session.address());
    m_server.setStatus("a", 404);
    const test::ProcessResult result = run({"--watched", "--notify", "--notice-wait", "0"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::vector<test::RecordedNotice> received = bus.notices.received();
    ASSERT_EQ(received.size(), 1U) << result.err;
    EXPECT_TRUE(received[0].actions.empty());
}

TEST_F(BvlcCheckWatchedTest, WithoutASessionBusTheCheckStillCountsAndSaysWhy) {
    m_env.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt); // and no bus in XDG_RUNTIME_DIR
    m_server.setStatus("a", 404);
    const test::ProcessResult result = run({"--watched", "--notify"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("bvlc-check: no desktop notice: "), std::string::npos) << result.err;
    EXPECT_EQ(stored("list-2.db")[0].result, 404);
}

TEST_F(BvlcCheckWatchedTest, WrongCombinationsAreRefused) {
    const Strings refused[] = {
        {"--watched", "links.txt"},           {"--watched", "--state", "x.db"},
        {"--watched", "--max-age", "3d"},     {"--notify", "links.txt"},
        {"--watched", "--notice-wait", "1m"}, {"--watched", "--notify", "--notice-wait", "2h"},
    };
    for (const Strings& args : refused) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const test::ProcessResult result = run(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.starts_with("bvlc-check: --")) << result.err;
    }
    EXPECT_TRUE(m_server.takeRequested().empty());
}

TEST_F(BvlcCheckWatchedTest, NoListWithAScheduleChecksNothing) {
    std::filesystem::remove(m_folder / "lists.json");
    const test::ProcessResult result = run({"--watched"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("No list has a schedule: nothing to check."), std::string::npos);
    EXPECT_TRUE(m_server.takeRequested().empty());
}

} // namespace
} // namespace bvlc
