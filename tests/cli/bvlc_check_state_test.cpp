#include "checker_process.h"
#include "core/check/run/check_record.h"
#include "core/results/link_story.h"
#include "core/results/results_store.h"
#include "core/results/results_store_start.h"
#include "support/loopback_server.h"
#include "support/network_isolation.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Answers /item/<n> with the status the test sets (200 unless told), logs every request, and
// holds the items from `holdFrom` on until the server goes (a run that is stuck mid-way).
class ChangingServer {
public:
    ChangingServer() {
        m_server.server().Get(R"(/item/(\d+))",
                              [this](const httplib::Request& request, httplib::Response& response) {
                                  const int item = std::stoi(request.matches[1]);
                                  int status = 200;
                                  {
                                      const std::lock_guard lock(m_mutex);
                                      m_requested.push_back(item);
                                      if (const auto found = m_statuses.find(item); found != m_statuses.end())
                                          status = found->second;
                                  }
                                  if (item >= m_holdFrom.load())
                                      m_server.hold(60s);
                                  response.status = status;
                              });
        m_server.start();
    }
    std::string url(int item) const { return m_server.url("/item/" + std::to_string(item)); }
    std::string list(int count) const {
        std::string list;
        for (int item = 0; item < count; ++item)
            list += url(item) + "\n";
        return list;
    }
    void setStatus(int item, int status) {
        const std::lock_guard lock(m_mutex);
        m_statuses[item] = status;
    }
    void holdFrom(int item) { m_holdFrom = item; }
    // The items asked for since the last call.
    std::set<int> takeRequested() {
        const std::lock_guard lock(m_mutex);
        std::set<int> items(m_requested.begin(), m_requested.end());
        m_requested.clear();
        return items;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_requested;
    std::map<int, int> m_statuses;
    std::atomic<int> m_holdFrom{1'000'000};
    test::LoopbackServer m_server;
};

std::set<int> range(int from, int to) {
    std::set<int> items;
    for (int item = from; item < to; ++item)
        items.insert(item);
    return items;
}

class BvlcCheckStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            m_env.set(name, std::nullopt);
        std::ofstream(m_list, std::ios::binary) << m_server.list(Items);
    }
    test::ProcessResult Run(Strings args) {
        args.insert(args.begin(), {"--state", m_store.string()});
        args.push_back(m_list.string());
        return test::runChecker(args, {}, m_env.root());
    }
    std::vector<nlohmann::json> jsonLines(const test::ProcessResult& result) {
        std::vector<nlohmann::json> objects;
        for (const std::string& line : result.outLines())
            objects.push_back(nlohmann::json::parse(line));
        return objects;
    }
    std::size_t checkedRowsInStore() {
        std::size_t checked = 0;
        for (const LinkItem& item : startResultsStore(m_store, {}, 50ms).rows)
            checked += item.history.checkedAt ? 1 : 0;
        return checked;
    }

    static constexpr int Items = 30;
    test::NetworkTestEnvironment m_env;
    ChangingServer m_server;
    std::filesystem::path m_store = m_env.root() / "state.db";
    std::filesystem::path m_list = m_env.root() / "links.txt";
};

TEST_F(BvlcCheckStateTest, MaxAgeAsksOnlyForLinksThatWereNotFreshlyOk) {
    for (int item : {3, 4})
        m_server.setStatus(item, 404);
    m_server.setStatus(5, 503);
    ASSERT_EQ(Run({}).exitCode, 1);
    EXPECT_EQ(m_server.takeRequested(), range(0, Items));

    const test::ProcessResult second = Run({"--max-age", "12h", "--json"});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(m_server.takeRequested(), (std::set<int>{3, 4, 5}));
    const auto lines = jsonLines(second);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Items));
    for (int item = 0; item < Items; ++item) {
        SCOPED_TRACE(item);
        const auto& line = lines[static_cast<std::size_t>(item)];
        EXPECT_EQ(line["link"], m_server.url(item)); // input order, cached or not
        EXPECT_EQ(line["cached"], item < 3 || item > 5);
        EXPECT_TRUE(line["checked_at"].is_string());
    }
    EXPECT_EQ(lines[3]["previous_verdict"], "dead");

    // Without --max-age every link is asked again.
    ASSERT_EQ(Run({}).exitCode, 1);
    EXPECT_EQ(m_server.takeRequested(), range(0, Items));
}

// A list the store answers whole: no request, every stored result printed in input order as
// cached, and a standard output that cannot take them still fails the run.
TEST_F(BvlcCheckStateTest, AListTheStoreAnswersWholeAsksNothing) {
    ASSERT_EQ(Run({}).exitCode, 0);
    EXPECT_EQ(m_server.takeRequested(), range(0, Items));

    const test::ProcessResult cached = Run({"--max-age", "1d"});
    EXPECT_EQ(cached.exitCode, 0) << cached.err;
    EXPECT_TRUE(m_server.takeRequested().empty());
    const Strings lines = cached.outLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Items));
    for (int item = 0; item < Items; ++item) {
        SCOPED_TRACE(item);
        const std::string& line = lines[static_cast<std::size_t>(item)];
        EXPECT_EQ(line.rfind("200\tOK", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("\t" + m_server.url(item) + "\tcached")) << line;
    }
    EXPECT_EQ(Run({"--max-age", "1d", "--changed"}).out, "");

    const test::ProcessResult full = test::runCheckerWithOutput(
        {"--state", m_store.string(), "--max-age", "1d", m_list.string()}, {}, ">/dev/full", m_env.root());
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_NE(full.err.find("cannot write to standard output"), std::string::npos) << full.err;
    EXPECT_TRUE(m_server.takeRequested().empty());
}

TEST_F(BvlcCheckStateTest, ChangedVerdictsAreMarkedAcrossRuns) {
    m_server.setStatus(1, 404);
    ASSERT_EQ(Run({"--json"}).exitCode, 1);
    for (const auto& line : jsonLines(Run({"--json"}))) {
        EXPECT_FALSE(line["changed"].get<bool>());
        EXPECT_FALSE(line["previous_verdict"].is_null());
    }

    m_server.setStatus(1, 200); // back online
    m_server.setStatus(2, 410); // newly dead
    m_server.setStatus(3, 500);
    const auto changed = jsonLines(Run({"--json", "--changed"}));
    ASSERT_EQ(changed.size(), 3u);
    const struct {
        int item;
        const char* verdict;
        const char* previous;
    } expected[] = {{1, "OK", "dead"}, {2, "dead", "OK"}, {3, "server error", "OK"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_EQ(changed[i]["link"], m_server.url(expected[i].item));
        EXPECT_EQ(changed[i]["verdict"], expected[i].verdict);
        EXPECT_EQ(changed[i]["previous_verdict"], expected[i].previous);
        EXPECT_TRUE(changed[i]["changed"].get<bool>());
    }

    // Nothing changed since: nothing printed, and the exit status still tells of the dead link.
    const test::ProcessResult quiet = Run({"--changed"});
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(quiet.out, "");

    // Each run left its check in the link's story, however quickly the runs followed each other.
    const ResultsStore::Opening opening = ResultsStore::open(m_store, 1s);
    ASSERT_TRUE(opening.store) << opening.step.detail;
    const ResultsStore::CheckReading reading = opening.store->readChecks(m_server.url(1));
    const LinkStory story = linkStoryOf(reading.checks, storeTimeNow());
    EXPECT_EQ(story.checks, 4);
    ASSERT_EQ(story.runs.size(), 2u);
    EXPECT_EQ(story.runs[0].verdict, StatusMeaning::Dead);
    EXPECT_EQ(story.runs[1].verdict, StatusMeaning::Ok);
    EXPECT_EQ(story.runs[1].checks, 2);
}

// --history tells a link's story from the store, in words and check by check, and checks nothing.
TEST_F(BvlcCheckStateTest, TheHistoryOfALinkIsPrintedFromTheStore) {
    m_server.setStatus(1, 404);
    ASSERT_EQ(Run({}).exitCode, 1);
    m_server.setStatus(1, 200);
    ASSERT_EQ(Run({}).exitCode, 0);
    m_server.takeRequested();
    const auto history = [this](Strings args) {
        args.insert(args.begin(), {"--state", m_store.string()});
        return test::runChecker(args, {}, m_env.root());
    };

    const test::ProcessResult text = history({"--history", m_server.url(1)});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    const Strings lines = text.outLines();
    ASSERT_EQ(lines.size(), 3u) << text.out;
    EXPECT_TRUE(lines[0].starts_with(m_server.url(1) + ": dead since ")) << lines[0];
    EXPECT_NE(lines[0].find(", checked once; OK since "), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(", checked once; 2 checks in all")) << lines[0];
    EXPECT_NE(lines[1].find("\t1\tdead\t404\t-\t"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\t2\tOK\t200\tchanged\t"), std::string::npos) << lines[2];

    const test::ProcessResult json = history({"--history", m_server.url(1), "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const std::vector<nlohmann::json> checks = jsonLines(json);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0]["verdict"], "dead");
    EXPECT_FALSE(checks[0]["changed"].get<bool>());
    EXPECT_EQ(checks[1]["number"], 2);
    EXPECT_EQ(checks[1]["http_status"], 200);
    EXPECT_TRUE(checks[1]["changed"].get<bool>());
    EXPECT_TRUE(m_server.takeRequested().empty()) << "nothing was checked";

    const test::ProcessResult unknown = history({"--history", "https://files.example/not-in-the-store"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("keeps no check of"), std::string::npos) << unknown.err;
    const test::ProcessResult missing = test::runChecker(
        {"--state", (m_env.root() / "none.db").string(), "--history", m_server.url(1)}, {}, m_env.root());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(m_env.root() / "none.db")) << "no store is made to read one";
    EXPECT_EQ(test::runChecker({"--history", m_server.url(1)}, {}, m_env.root()).exitCode, 2)
        << "needs --state";
    EXPECT_EQ(history({"--history", m_server.url(1), m_list.string()}).exitCode, 2) << "takes no links";
}

// The evidence quotes what a page said, and a store may be damaged or written by another
// program: a line break, tab or escape in a kept check makes no line or field of its own and
// reaches the terminal as \xNN, in the link too; JSON Lines keep the text as it is.
TEST_F(BvlcCheckStateTest, TheHistoryWritesTheStoresControlCharactersEscaped) {
    const std::string link = "https://files.example/a\tb\x1b[2J";
    LinkItem row;
    row.link = link;
    row.result = 404;
    row.httpStatus = 404;
    row.reason = "deleted\n";
    const std::string evidence = "page: gone\n2027-01-01T00:00:00Z\t9\tOK\t200\t-\t\t\x1b]0;owned\x07";
    row.evidence = evidence;
    row.history.checkedAt = storeTimeNow();
    {
        ResultsStore::Opening opening = ResultsStore::open(m_store, 3s);
        ASSERT_TRUE(opening.store) << opening.step.detail;
        ASSERT_TRUE(opening.store->writeRows(std::vector<StoredRow>{{0, row}}).ok());
    }
    const auto history = [this](Strings args) {
        args.insert(args.begin(), {"--state", m_store.string()});
        return test::runChecker(args, {}, m_env.root());
    };
    const test::ProcessResult text = history({"--history", link});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    const Strings lines = text.outLines();
    ASSERT_EQ(lines.size(), 2u) << text.out;
    EXPECT_TRUE(lines[0].starts_with("https://files.example/a\\x09b\\x1B[2J: ")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("\tdeleted\\x0A\tpage: gone\\x0A2027-01-01T00:00:00Z\\x099\\x09OK"
                                   "\\x09200\\x09-\\x09\\x09\\x1B]0;owned\\x07"))
        << lines[1];
    EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
    const test::ProcessResult unknown = history({"--history", "https://files.example/\x1b[2J"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err.find('\x1b'), std::string::npos) << unknown.err;
    const test::ProcessResult json = history({"--history", link, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const std::vector<nlohmann::json> checks = jsonLines(json);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0]["link"], link);
    EXPECT_EQ(checks[0]["evidence"], evidence);
}

// The real program, killed hard in the middle of a run, keeps every result it printed; the next
// run asks the server only for the rest.
TEST_F(BvlcCheckStateTest, AKilledRunKeepsItsResultsAndTheNextAsksOnlyTheRest) {
    constexpr int Answered = 10;
    m_server.holdFrom(Answered);
    const int pid =
        test::startChecker({"--state", m_store.string(), "--jobs", "1", m_list.string()}, m_env.root());
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (checkedRowsInStore() < Answered && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(checkedRowsInStore(), static_cast<std::size_t>(Answered));
    EXPECT_EQ(m_server.takeRequested(), range(0, Answered + 1)); // the one held when it was killed

    m_server.holdFrom(1'000'000);
    const test::ProcessResult rest = Run({"--max-age", "1h"});
    EXPECT_EQ(rest.exitCode, 0) << rest.err;
    EXPECT_EQ(m_server.takeRequested(), range(Answered, Items));
    EXPECT_EQ(rest.outLines().size(), static_cast<std::size_t>(Items));
    EXPECT_EQ(checkedRowsInStore(), static_cast<std::size_t>(Items));
}

TEST_F(BvlcCheckStateTest, AnUnusableStoreIsSetAsideAndSaidSo) {
    std::ofstream(m_store, std::ios::binary) << std::string(4096, 'x');
    const test::ProcessResult result = Run({});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("moved aside as"), std::string::npos) << result.err;
    EXPECT_EQ(checkedRowsInStore(), static_cast<std::size_t>(Items));
}

// A store that can be read but not written (its log cannot be made beside it, as in a read-only
// folder): its results answer --max-age, the others are checked, and the run says none are kept.
TEST_F(BvlcCheckStateTest, AStoreThatCannotBeWrittenIsReadAndTheLinksChecked) {
    m_server.setStatus(4, 404);
    ASSERT_EQ(Run({}).exitCode, 1);
    EXPECT_EQ(m_server.takeRequested(), range(0, Items));
    std::filesystem::create_directory(m_store.string() + "-wal");
    std::filesystem::create_directory(m_store.string() + "-shm");
    const test::ProcessResult result = Run({"--max-age", "1d", "--json"});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_NE(result.err.find("can be read but not written"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("results are not kept; the links are checked"), std::string::npos)
        << result.err;
    EXPECT_EQ(m_server.takeRequested(), (std::set<int>{4}));
    const auto lines = jsonLines(result);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Items));
    EXPECT_EQ(lines[4]["previous_verdict"], "dead");
    EXPECT_TRUE(lines[0]["cached"].get<bool>());
}

TEST_F(BvlcCheckStateTest, StoreOptionsNeedAStore) {
    for (const Strings& args : {Strings{"--max-age", "1d"}, Strings{"--changed"}}) {
        SCOPED_TRACE(args.front());
        Strings full = args;
        full.push_back(m_list.string());
        const test::ProcessResult result = test::runChecker(full, {}, m_env.root());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(m_server.takeRequested().empty());
    }
    for (const char* age : {"12", "0h", "3x", "-1d", "99999999999w"}) {
        SCOPED_TRACE(age);
        EXPECT_EQ(Run({"--max-age", age}).exitCode, 2);
    }
}

} // namespace
} // namespace bvlc
