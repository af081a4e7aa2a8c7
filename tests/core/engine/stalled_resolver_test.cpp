#include "core/check/curl_probe_engine.h"
#include "core/check/link_item.h"
#include "support/keep_alive_server.h"
#include "support/network_isolation.h"
#include "support/private_network.h"
#include "support/silent_name_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace bvlc {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The stalled look-up lasts the resolver's 2 × 5 s; each bound below is far below that and far
// above a prompt answer, so only a wait for the resolver can break it.
constexpr auto kPrompt = 2s;

// Completion times of the engine's probes, by ticket.
class Finishes {
public:
    TProbeEngine::Completion recorder() {
        return [this](TProbeEngine::Ticket ticket, TProbeResult result) {
            std::lock_guard lock(mutex_);
            done_[ticket] = {Clock::now(), result.Status};
            changed_.notify_all();
        };
    }
    // When the ticket's probe ended, waiting at most the limit.
    std::optional<Clock::time_point> waitFor(TProbeEngine::Ticket ticket, std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [&] { return done_.count(ticket) != 0; }))
            return std::nullopt;
        return done_[ticket].first;
    }
    std::int32_t status(TProbeEngine::Ticket ticket) {
        std::lock_guard lock(mutex_);
        return done_[ticket].second;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<TProbeEngine::Ticket, std::pair<Clock::time_point, std::int32_t>> done_;
};

TProbeRequest Request(const std::string& link, std::chrono::milliseconds timeout) {
    return TProbeRequest{link, false, true, Clock::now() + timeout};
}

// Runs in a child in its own namespaces; the text says what went wrong, empty when all held.
std::string StalledLookUpHoldsNothing(test::SilentNameServer& nameServer) {
    test::KeepAliveServer server(
        [](const std::string&) { return test::KeepAliveServer::Answer{test::EmptyAnswer("200 OK")}; });
    Finishes finishes;
    auto engine = std::make_unique<TCurlProbeEngine>();
    const auto stalled = engine->Start(Request("http://stalled-name.test/", 300ms), finishes.recorder());
    if (!finishes.waitFor(stalled, kPrompt))
        return "a link whose look-up stalls was not reported by its deadline";
    if (finishes.status(stalled) != link_status::NoResponse)
        return "the stalled link got status " + std::to_string(finishes.status(stalled));

    const auto fast = engine->Start(Request(server.url("/fast"), 5s), finishes.recorder());
    if (!finishes.waitFor(fast, kPrompt))
        return "a link started after a stalled look-up's time-out waited for the resolver";
    if (finishes.status(fast) != 200)
        return "the fast link got status " + std::to_string(finishes.status(fast));

    nameServer.takeQueries(); // those of the look-ups before
    engine->Start(Request("http://another-stalled-name.test/", 60s), finishes.recorder());
    if (!nameServer.waitForQuery(kPrompt))
        return "the last look-up never asked the name server";
    const auto stopStart = Clock::now();
    engine.reset();
    if (Clock::now() - stopStart > kPrompt)
        return "ending the engine waited for a stalled look-up";
    return {};
}

TEST(StalledResolver, ALookUpThatNeverEndsHoldsNeitherItsDeadlineNorOtherLinksNorTheStop) {
    const test::IsolatedRun run = test::RunInPrivateNetwork([] {
        test::SilentNameServer nameServer;
        if (!nameServer.failure().empty())
            return nameServer.failure();
        test::NetworkTestEnvironment environment;
        return StalledLookUpHoldsNothing(nameServer);
    });
    if (run.skipped)
        GTEST_SKIP() << "needs network and mount namespaces (root): " << run.fault;
    EXPECT_EQ(run.fault, "");
}

} // namespace
} // namespace bvlc
