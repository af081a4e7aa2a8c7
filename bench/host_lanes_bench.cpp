// Host lanes on loopback, with the real engine and real waits:
//  1. Two hosts: A answers its first 5 requests with 429 and Retry-After: 2, then 200; B serves
//     500 links after 50 ms each. B's links alone, then A's 20 links before B's in one list: when
//     B's last answer came, how A's links ended, and the whole run's time.
//  2. A host that closes 30 % of its connections once, without an answer, against the same host
//     answering every request: every link OK, and the time beside the clean run.
// Host names are pinned to 127.0.0.1 the way curl's --resolve does.
// Usage: host_lanes_bench [B's link count, default 500] [rounds, default 3]

#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "core/log/logging_setup.h"
#include "support/keep_alive_server.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bvlc::test::emptyAnswer;
using bvlc::test::KeepAliveServer;

constexpr auto AnswerDelay = 50ms;

double seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

int portOf(const KeepAliveServer& server) {
    const std::string url = server.url("/");
    return std::atoi(url.substr(url.rfind(':') + 1).c_str());
}

// Notes when each link's probe came back, so that a link's answer counts even while the rows
// before it still wait to be stored in list order.
class TimedEngine final : public bvlc::ProbeEngine {
public:
    explicit TimedEngine(std::shared_ptr<bvlc::ProbeEngine> engine) : m_engine(std::move(engine)) {}

    Ticket start(bvlc::ProbeRequest request, Completion done) override {
        return m_engine->start(request, [this, link = request.link,
                                         done = std::move(done)](Ticket ticket, bvlc::ProbeResult result) {
            {
                std::lock_guard lock(m_mutex);
                m_answeredAt[link] = Clock::now();
            }
            done(ticket, std::move(result));
        });
    }
    Ticket startMegaBatch(bvlc::MegaBatchRequest request, LinkCompletion done) override {
        const std::vector<std::string> links = request.links;
        return m_engine->startMegaBatch(std::move(request), noting(links, std::move(done)));
    }
    Ticket startApiBatch(bvlc::ApiBatchRequest request, LinkCompletion done) override {
        const std::vector<std::string> links = request.links;
        return m_engine->startApiBatch(std::move(request), noting(links, std::move(done)));
    }
    void cancel(Ticket ticket) override { m_engine->cancel(ticket); }

    Clock::time_point lastAnswerOf(const std::string& prefix) const {
        std::lock_guard lock(m_mutex);
        Clock::time_point last{};
        for (const auto& [link, at] : m_answeredAt) {
            if (link.starts_with(prefix))
                last = std::max(last, at);
        }
        return last;
    }

private:
    LinkCompletion noting(std::vector<std::string> links, LinkCompletion done) {
        return [this, links = std::move(links), done = std::move(done)](Ticket ticket, std::size_t position,
                                                                        bvlc::ProbeResult result) {
            {
                std::lock_guard lock(m_mutex);
                m_answeredAt[links.at(position)] = Clock::now();
            }
            done(ticket, position, std::move(result));
        };
    }

    std::shared_ptr<bvlc::ProbeEngine> m_engine;
    mutable std::mutex m_mutex;
    std::map<std::string, Clock::time_point> m_answeredAt;
};

struct RunOutcome {
    std::vector<bvlc::LinkItem> rows;
    double seconds = 0;
    std::shared_ptr<TimedEngine> engine;
    Clock::time_point start;
};

RunOutcome check(const std::vector<std::string>& links, const std::vector<std::string>& resolve) {
    bvlc::NetworkSettings settings;
    settings.resolve = resolve;
    RunOutcome outcome;
    outcome.engine = std::make_shared<TimedEngine>(std::make_shared<bvlc::CurlProbeEngine>(settings));
    std::vector<bvlc::LinkItem> rows;
    for (const std::string& link : links) {
        bvlc::LinkItem row;
        row.link = link;
        rows.push_back(row);
    }
    bvlc::CheckOptions options;
    options.jobs = 16;
    options.perHost = 8;
    bvlc::CheckObserver quiet;
    bvlc::CheckRun run(std::move(rows), options, quiet, bvlc::defaultProbeServices(outcome.engine));
    outcome.start = Clock::now();
    run.runToEnd();
    outcome.seconds = seconds(Clock::now() - outcome.start);
    outcome.rows = run.rows();
    return outcome;
}

std::vector<std::string> links(const std::string& host, int port, int count) {
    std::vector<std::string> links;
    for (int i = 0; i < count; ++i)
        links.push_back("http://" + host + ":" + std::to_string(port) + "/" + std::to_string(i));
    return links;
}

int countVerdicts(const std::vector<bvlc::LinkItem>& rows, bvlc::LinkVerdict verdict) {
    int count = 0;
    for (const bvlc::LinkItem& row : rows)
        count += bvlc::linkVerdict(row) == verdict ? 1 : 0;
    return count;
}

void twoHosts(int bCount) {
    std::atomic<int> aAsked = 0;
    KeepAliveServer hostA([&](const std::string&) {
        if (++aAsked <= 5)
            return KeepAliveServer::Answer{emptyAnswer("429 Too Many Requests", "Retry-After: 2\r\n")};
        return KeepAliveServer::Answer{emptyAnswer("200 OK")};
    });
    KeepAliveServer hostB([](const std::string&) {
        return KeepAliveServer::Answer{emptyAnswer("200 OK"), AnswerDelay};
    });
    const std::vector<std::string> resolve{"a.test:" + std::to_string(portOf(hostA)) + ":127.0.0.1",
                                           "b.test:" + std::to_string(portOf(hostB)) + ":127.0.0.1"};
    const std::vector<std::string> bLinks = links("b.test", portOf(hostB), bCount);
    std::vector<std::string> both = links("a.test", portOf(hostA), 20);
    both.insert(both.end(), bLinks.begin(), bLinks.end());

    const RunOutcome alone = check(bLinks, resolve);
    const RunOutcome mixed = check(both, resolve);
    const double bAlone = seconds(alone.engine->lastAnswerOf("http://b.test") - alone.start);
    const double bMixed = seconds(mixed.engine->lastAnswerOf("http://b.test") - mixed.start);
    const double aMixed = seconds(mixed.engine->lastAnswerOf("http://a.test") - mixed.start);
    std::printf("two hosts, A throttles its first 5 requests (Retry-After: 2), B %d links at 50 ms:\n",
                bCount);
    std::printf("  B alone %.2f s, B beside A %.2f s (%.2fx)\n", bAlone, bMixed, bMixed / bAlone);
    std::printf("  A's links done after %.2f s: %d OK, %d try later; A asked %d times\n", aMixed,
                countVerdicts({mixed.rows.begin(), mixed.rows.begin() + 20}, bvlc::LinkVerdict::Ok),
                countVerdicts(mixed.rows, bvlc::LinkVerdict::TryLater), aAsked.load());
    std::printf("  whole run %.2f s (%.2fx of max(B alone, A's waits))\n", mixed.seconds,
                mixed.seconds / std::max(bAlone, aMixed));
}

void resets(int count) {
    std::mutex mutex;
    std::map<std::string, int> asked;
    bool resetting = false;
    // Every link whose number ends in 0, 1 or 2 loses its first connection without an answer.
    KeepAliveServer host([&](const std::string& head) {
        const std::string path = head.substr(head.find(' ') + 1, head.find(" HTTP/") - head.find(' ') - 1);
        std::lock_guard lock(mutex);
        const bool first = asked[path]++ == 0;
        const int number = std::atoi(path.c_str() + 1);
        if (resetting && first && number % 10 < 3)
            return KeepAliveServer::Answer{{}, AnswerDelay, false, true};
        return KeepAliveServer::Answer{emptyAnswer("200 OK"), AnswerDelay};
    });
    const std::vector<std::string> resolve{"c.test:" + std::to_string(portOf(host)) + ":127.0.0.1"};
    const RunOutcome clean = check(links("c.test", portOf(host), count), resolve);
    {
        std::lock_guard lock(mutex);
        asked.clear();
        resetting = true;
    }
    const RunOutcome reset = check(links("c.test", portOf(host), count), resolve);
    std::printf("one host, %d links at 50 ms, 30 %% of them lose their first connection:\n", count);
    std::printf("  clean %.2f s, %d OK; with resets %.2f s (%.2fx), %d OK\n", clean.seconds,
                countVerdicts(clean.rows, bvlc::LinkVerdict::Ok), reset.seconds,
                reset.seconds / clean.seconds, countVerdicts(reset.rows, bvlc::LinkVerdict::Ok));
}

} // namespace

int main(int argc, char** argv) {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    bvlc::stopLogging(); // the check log would cost the same in every run
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    for (int round = 0; round < rounds; ++round) {
        twoHosts(count);
        resets(count);
    }
    return 0;
}
