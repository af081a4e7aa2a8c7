#include "core/check/link_item.h"
#include "core/check/run/curl_probe_engine.h"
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
constexpr auto Prompt = 2s;

// Completion times of the engine's probes, by ticket.
class Finishes {
public:
    ProbeEngine::Completion recorder() {
        return [this](ProbeEngine::Ticket ticket, ProbeResult result) {
            std::lock_guard lock(m_mutex);
            m_done[ticket] = {Clock::now(), result.status};
            m_changed.notify_all();
        };
    }
    // When the ticket's probe ended, waiting at most the limit.
    std::optional<Clock::time_point> waitFor(ProbeEngine::Ticket ticket, std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, limit, [&] { return m_done.count(ticket) != 0; }))
            return std::nullopt;
        return m_done[ticket].first;
    }
    std::int32_t status(ProbeEngine::Ticket ticket) {
        std::lock_guard lock(m_mutex);
        return m_done[ticket].second;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<ProbeEngine::Ticket, std::pair<Clock::time_point, std::int32_t>> m_done;
};

ProbeRequest Request(const std::string& link, std::chrono::milliseconds timeout) {
    return ProbeRequest{link, false, true, Clock::now() + timeout};
}

// Runs in a child in its own namespaces; the text says what went wrong, empty when all held.
std::string stalledLookUpHoldsNothing(test::SilentNameServer& nameServer) {
    test::KeepAliveServer server(
        [](const std::string&) { return test::KeepAliveServer::Answer{test::emptyAnswer("200 OK")}; });
    Finishes finishes;
    auto engine = std::make_unique<CurlProbeEngine>();
    const auto stalled = engine->start(Request("http://stalled-name.test/", 300ms), finishes.recorder());
    if (!finishes.waitFor(stalled, Prompt))
        return "a link whose look-up stalls was not reported by its deadline";
    if (finishes.status(stalled) != link_status::NoResponse)
        return "the stalled link got status " + std::to_string(finishes.status(stalled));

    const auto fast = engine->start(Request(server.url("/fast"), 5s), finishes.recorder());
    if (!finishes.waitFor(fast, Prompt))
        return "a link started after a stalled look-up's time-out waited for the resolver";
    if (finishes.status(fast) != 200)
        return "the fast link got status " + std::to_string(finishes.status(fast));

    nameServer.takeQueries(); // those of the look-ups before
    engine->start(Request("http://another-stalled-name.test/", 60s), finishes.recorder());
    if (!nameServer.waitForQuery(Prompt))
        return "the last look-up never asked the name server";
    const auto stopStart = Clock::now();
    engine.reset();
    if (Clock::now() - stopStart > Prompt)
        return "ending the engine waited for a stalled look-up";
    return {};
}

TEST(StalledResolver, ALookUpThatNeverEndsHoldsNeitherItsDeadlineNorOtherLinksNorTheStop) {
    const test::IsolatedRun run = test::runInPrivateNetwork([] {
        test::SilentNameServer nameServer;
        if (!nameServer.failure().empty())
            return nameServer.failure();
        test::NetworkTestEnvironment environment;
        return stalledLookUpHoldsNothing(nameServer);
    });
    if (run.skipped)
        GTEST_SKIP() << "needs network and mount namespaces (root): " << run.fault;
    EXPECT_EQ(run.fault, "");
}

} // namespace
} // namespace bvlc
