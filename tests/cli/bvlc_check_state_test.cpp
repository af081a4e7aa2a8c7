#include "checker_process.h"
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
        server_.server().Get(R"(/item/(\d+))",
                             [this](const httplib::Request& request, httplib::Response& response) {
                                 const int item = std::stoi(request.matches[1]);
                                 int status = 200;
                                 {
                                     const std::lock_guard lock(mutex_);
                                     requested_.push_back(item);
                                     if (const auto found = statuses_.find(item); found != statuses_.end())
                                         status = found->second;
                                 }
                                 if (item >= holdFrom_.load())
                                     server_.hold(60s);
                                 response.status = status;
                             });
        server_.start();
    }
    std::string Url(int item) const { return server_.url("/item/" + std::to_string(item)); }
    std::string List(int count) const {
        std::string list;
        for (int item = 0; item < count; ++item)
            list += Url(item) + "\n";
        return list;
    }
    void SetStatus(int item, int status) {
        const std::lock_guard lock(mutex_);
        statuses_[item] = status;
    }
    void HoldFrom(int item) { holdFrom_ = item; }
    // The items asked for since the last call.
    std::set<int> TakeRequested() {
        const std::lock_guard lock(mutex_);
        std::set<int> items(requested_.begin(), requested_.end());
        requested_.clear();
        return items;
    }

private:
    std::mutex mutex_;
    std::vector<int> requested_;
    std::map<int, int> statuses_;
    std::atomic<int> holdFrom_{1'000'000};
    test::LoopbackServer server_;
};

std::set<int> Range(int from, int to) {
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
            env.set(name, std::nullopt);
        std::ofstream(list_, std::ios::binary) << server.List(Items);
    }
    test::ProcessResult Run(Strings args) {
        args.insert(args.begin(), {"--state", store_.string()});
        args.push_back(list_.string());
        return test::RunChecker(args, {}, env.root());
    }
    std::vector<nlohmann::json> JsonLines(const test::ProcessResult& result) {
        std::vector<nlohmann::json> objects;
        for (const std::string& line : result.OutLines())
            objects.push_back(nlohmann::json::parse(line));
        return objects;
    }
    std::size_t CheckedRowsInStore() {
        std::size_t checked = 0;
        for (const TLinkItem& item : StartResultsStore(store_, {}, 50ms).rows)
            checked += item.History.checkedAt ? 1 : 0;
        return checked;
    }

    static constexpr int Items = 30;
    test::NetworkTestEnvironment env;
    ChangingServer server;
    std::filesystem::path store_ = env.root() / "state.db";
    std::filesystem::path list_ = env.root() / "links.txt";
};

TEST_F(BvlcCheckStateTest, MaxAgeAsksOnlyForLinksThatWereNotFreshlyOk) {
    for (int item : {3, 4})
        server.SetStatus(item, 404);
    server.SetStatus(5, 503);
    ASSERT_EQ(Run({}).exitCode, 1);
    EXPECT_EQ(server.TakeRequested(), Range(0, Items));

    const test::ProcessResult second = Run({"--max-age", "12h", "--json"});
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(server.TakeRequested(), (std::set<int>{3, 4, 5}));
    const auto lines = JsonLines(second);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Items));
    for (int item = 0; item < Items; ++item) {
        SCOPED_TRACE(item);
        const auto& line = lines[static_cast<std::size_t>(item)];
        EXPECT_EQ(line["link"], server.Url(item)); // input order, cached or not
        EXPECT_EQ(line["cached"], item < 3 || item > 5);
        EXPECT_TRUE(line["checked_at"].is_string());
    }
    EXPECT_EQ(lines[3]["previous_verdict"], "dead");

    // Without --max-age every link is asked again.
    ASSERT_EQ(Run({}).exitCode, 1);
    EXPECT_EQ(server.TakeRequested(), Range(0, Items));
}

// A list the store answers whole: no request, every stored result printed in input order as
// cached, and a standard output that cannot take them still fails the run.
TEST_F(BvlcCheckStateTest, AListTheStoreAnswersWholeAsksNothing) {
    ASSERT_EQ(Run({}).exitCode, 0);
    EXPECT_EQ(server.TakeRequested(), Range(0, Items));

    const test::ProcessResult cached = Run({"--max-age", "1d"});
    EXPECT_EQ(cached.exitCode, 0) << cached.err;
    EXPECT_TRUE(server.TakeRequested().empty());
    const Strings lines = cached.OutLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(Items));
    for (int item = 0; item < Items; ++item) {
        SCOPED_TRACE(item);
        const std::string& line = lines[static_cast<std::size_t>(item)];
        EXPECT_EQ(line.rfind("200\tOK", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("\t" + server.Url(item) + "\tcached")) << line;
    }
    EXPECT_EQ(Run({"--max-age", "1d", "--changed"}).out, "");

    const test::ProcessResult full = test::RunCheckerWithOutput(
        {"--state", store_.string(), "--max-age", "1d", list_.string()}, {}, ">/dev/full", env.root());
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_NE(full.err.find("cannot write to standard output"), std::string::npos) << full.err;
    EXPECT_TRUE(server.TakeRequested().empty());
}

TEST_F(BvlcCheckStateTest, ChangedVerdictsAreMarkedAcrossRuns) {
    server.SetStatus(1, 404);
    ASSERT_EQ(Run({"--json"}).exitCode, 1);
    for (const auto& line : JsonLines(Run({"--json"}))) {
        EXPECT_FALSE(line["changed"].get<bool>());
        EXPECT_FALSE(line["previous_verdict"].is_null());
    }

    server.SetStatus(1, 200); // back online
    server.SetStatus(2, 410); // newly dead
    server.SetStatus(3, 500);
    const auto changed = JsonLines(Run({"--json", "--changed"}));
    ASSERT_EQ(changed.size(), 3u);
    const struct {
        int item;
        const char* verdict;
        const char* previous;
    } expected[] = {{1, "OK", "dead"}, {2, "dead", "OK"}, {3, "server error", "OK"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_EQ(changed[i]["link"], server.Url(expected[i].item));
        EXPECT_EQ(changed[i]["verdict"], expected[i].verdict);
        EXPECT_EQ(changed[i]["previous_verdict"], expected[i].previous);
        EXPECT_TRUE(changed[i]["changed"].get<bool>());
    }

    // Nothing changed since: nothing printed, and the exit status still tells of the dead link.
    const test::ProcessResult quiet = Run({"--changed"});
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(quiet.out, "");
}

// The real program, killed hard in the middle of a run, keeps every result it printed; the next
// run asks the server only for the rest.
TEST_F(BvlcCheckStateTest, AKilledRunKeepsItsResultsAndTheNextAsksOnlyTheRest) {
    constexpr int Answered = 10;
    server.HoldFrom(Answered);
    const int pid =
        test::StartChecker({"--state", store_.string(), "--jobs", "1", list_.string()}, env.root());
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (CheckedRowsInStore() < Answered && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(CheckedRowsInStore(), static_cast<std::size_t>(Answered));
    EXPECT_EQ(server.TakeRequested(), Range(0, Answered + 1)); // the one held when it was killed

    server.HoldFrom(1'000'000);
    const test::ProcessResult rest = Run({"--max-age", "1h"});
    EXPECT_EQ(rest.exitCode, 0) << rest.err;
    EXPECT_EQ(server.TakeRequested(), Range(Answered, Items));
    EXPECT_EQ(rest.OutLines().size(), static_cast<std::size_t>(Items));
    EXPECT_EQ(CheckedRowsInStore(), static_cast<std::size_t>(Items));
}

TEST_F(BvlcCheckStateTest, AnUnusableStoreIsSetAsideAndSaidSo) {
    std::ofstream(store_, std::ios::binary) << std::string(4096, 'x');
    const test::ProcessResult result = Run({});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("moved aside as"), std::string::npos) << result.err;
    EXPECT_EQ(CheckedRowsInStore(), static_cast<std::size_t>(Items));
}

TEST_F(BvlcCheckStateTest, StoreOptionsNeedAStore) {
    for (const Strings& args : {Strings{"--max-age", "1d"}, Strings{"--changed"}}) {
        SCOPED_TRACE(args.front());
        Strings full = args;
        full.push_back(list_.string());
        const test::ProcessResult result = test::RunChecker(full, {}, env.root());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(server.TakeRequested().empty());
    }
    for (const char* age : {"12", "0h", "3x", "-1d", "99999999999w"}) {
        SCOPED_TRACE(age);
        EXPECT_EQ(Run({"--max-age", age}).exitCode, 2);
    }
}

} // namespace
} // namespace bvlc
