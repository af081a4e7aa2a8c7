// Hoster rules: what evaluating and reading pages costs.
//  1. Rule evaluation: a 1 MB page against 50 rules, the deciding one last (target < 5 ms).
//  2. 200 links of a page hoster whose pages are 50 MB each, read to max_bytes (256 KiB), against
//     200 HEAD checks on the same loopback server: time and bytes (target: within 1.2 × the HEAD
//     time, at most 200 × max_bytes read), once from a server that honours the Range request and
//     once from one that ignores it. Beside them, libcurl alone making the same HEAD requests and
//     reading the same bytes (no engine, no rules): the floor any page check on this machine has.
//  3. `pages [rounds]`: only the page reads with the server honouring Range, the engine and
//     libcurl alone taken in turn, with the same connections, the same number at once and the same
//     decoding, each keeping the bytes it reads: medians of the rounds and of the pairs' ratios.
// Usage: hoster_rules_bench [links, default 200] | hoster_rules_bench pages [rounds, default 9] [links]

#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "support/fake_file_host.h"
#include "support/rule_check_run.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace bvlc;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

Hoster fiftyRules() {
    std::string rules;
    for (int i = 0; i < 49; ++i)
        rules += R"j({"when": {"body": "(?i)message number )j" + std::to_string(i) +
                 R"j( (was|has been) (deleted|removed)"}, "then": "dead", "reason": "deleted"},)j";
    rules +=
        R"j({"when": {"body": "<h1 class=\"name\">(?P<name>[^<]+)</h1>.*?Size: (?P<size>[0-9.,]+ ?[KMGT]?i?B)"}, "then": "ok"})j";
    RuleFileResult file =
        parseRuleText(R"j({"format": 1, "hosters": [{"name": "Bench", "hosts": ["b.example"], "rules": [)j" +
                          rules + "]}]}",
                      "bench.json");
    if (file.error) {
        std::fprintf(stderr, "%s\n", file.error->c_str());
        std::exit(1);
    }
    return file.hosters[0];
}

void evaluationBench() {
    const Hoster hoster = fiftyRules();
    std::string page = "<html><body>";
    while (page.size() < 1024 * 1024 - 200)
        page += "<p>Some ordinary text of a download page, with links and words in it.</p>\n";
    page += "<h1 class=\"name\">file.zip</h1><p>Size: 1.5 GB</p></body></html>";
    constexpr int Rounds = 20;
    std::vector<double> times;
    for (int i = 0; i < Rounds; ++i) {
        const auto start = Clock::now();
        const RuleVerdict verdict = evaluateHoster(hoster, PageAnswer{200, "https://b.example/f", "", page});
        times.push_back(milliseconds(Clock::now() - start));
        if (verdict.fileName != "file.zip") {
            std::fprintf(stderr, "wrong verdict: %s\n", verdict.evidence.c_str());
            std::exit(1);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("evaluation: %zu bytes against 50 rules: median %.2f ms, best %.2f ms, worst %.2f ms\n",
                page.size(), times[Rounds / 2], times.front(), times.back());
}

struct RunFigures {
    double milliseconds = 0;
    std::size_t ok = 0;
};

// The links through one libcurl multi handle, eight at a time (the checks here run four per host,
// the default; `pages` compares like with like): HEAD requests, or GETs asking for the first
// `rangeBytes` and throwing them away. Nothing when a transfer failed.
std::optional<double> curlAlone(const std::vector<std::string>& links, bool head, std::size_t rangeBytes) {
    constexpr std::size_t Parallel = 8;
    CURLM* multi = curl_multi_init();
    // As many connections as the checks keep to one host: the test server has a thread for each.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(Parallel));
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(Parallel));
    const std::string range = "0-" + std::to_string(rangeBytes - 1);
    std::size_t next = 0;
    std::size_t active = 0;
    const auto add = [&] {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, links[next++].c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
        if (head)
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        else
            curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
        curl_easy_setopt(
            easy, CURLOPT_WRITEFUNCTION,
            +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
        curl_multi_add_handle(multi, easy);
        ++active;
    };
    bool allOk = true;
    const auto start = Clock::now();
    while (next < links.size() && next < Parallel)
        add();
    while (active > 0) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        bool added = false;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            allOk = allOk && message->data.result == CURLE_OK;
            curl_multi_remove_handle(multi, message->easy_handle);
            curl_easy_cleanup(message->easy_handle);
            --active;
            if (next < links.size()) {
                add();
                added = true;
            }
        }
        if (!added && active > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    const double elapsed = milliseconds(Clock::now() - start);
    curl_multi_cleanup(multi);
    if (!allOk)
        return std::nullopt;
    return elapsed;
}

RunFigures checkAll(const std::vector<std::string>& links, std::shared_ptr<const HosterRuleSet> rules) {
    const auto start = Clock::now();
    const std::vector<LinkItem> rows =
        test::checkWithRules(links, std::move(rules), 8, std::chrono::seconds(60));
    RunFigures figures{milliseconds(Clock::now() - start), 0};
    for (const LinkItem& row : rows)
        figures.ok += linkVerdict(row) == LinkVerdict::Ok ? 1 : 0;
    return figures;
}

std::vector<std::string> linksTo(const test::FakeFileHost& host, std::string_view path, std::size_t count) {
    std::vector<std::string> links;
    for (std::size_t i = 0; i < count; ++i)
        links.push_back(host.url(std::string(path) + "?n=" + std::to_string(i)));
    return links;
}

constexpr std::size_t AtOnce = 8;
constexpr std::size_t MaxBytes = 262144; // the fake host's max_bytes

std::shared_ptr<const HosterRuleSet> fakeHostRules(const test::FakeFileHost& host) {
    RuleFileResult file = parseRuleText(host.ruleFile(MaxBytes), "fake.json");
    auto rules = std::make_shared<HosterRuleSet>();
    for (Hoster& hoster : file.hosters)
        rules->add(std::move(hoster));
    return rules;
}

// What a page read asks libcurl for, as the engine's page read does: the first maxBytes by Range,
// every encoding libcurl decodes offered, the decoded bytes kept (cut at maxBytes), and the easy
// handle and its connection reused for the next link; AtOnce transfers on AtOnce connections.
// bufferSize: libcurl's read buffer (0: its default of 16 KiB; the engine's page reads use 64 KiB).
std::optional<double> curlReads(const std::vector<std::string>& links, std::size_t maxBytes,
                                long bufferSize) {
    struct Transfer {
        CURL* easy = curl_easy_init();
        std::string body;
        std::size_t limit = 0;
    };
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(AtOnce));
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, static_cast<long>(AtOnce));
    const std::string range = "0-" + std::to_string(maxBytes - 1);
    std::vector<Transfer> transfers(AtOnce);
    std::size_t next = 0;
    std::size_t active = 0;
    const auto add = [&](Transfer& transfer) {
        curl_easy_reset(transfer.easy);
        transfer.body.clear();
        transfer.limit = maxBytes;
        curl_easy_setopt(transfer.easy, CURLOPT_URL, links[next++].c_str());
        curl_easy_setopt(transfer.easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(transfer.easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(transfer.easy, CURLOPT_RANGE, range.c_str());
        curl_easy_setopt(transfer.easy, CURLOPT_ACCEPT_ENCODING, "");
        if (bufferSize > 0)
            curl_easy_setopt(transfer.easy, CURLOPT_BUFFERSIZE, bufferSize);
        curl_easy_setopt(transfer.easy, CURLOPT_PRIVATE, &transfer);
        curl_easy_setopt(transfer.easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(
            transfer.easy, CURLOPT_WRITEFUNCTION,
            +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
                auto& into = *static_cast<Transfer*>(user);
                const std::size_t length = size * count;
                if (into.body.size() + length > into.limit) {
                    into.body.append(data, into.limit - into.body.size());
                    return 0;
                }
                into.body.append(data, length);
                return length;
            });
        curl_multi_add_handle(multi, transfer.easy);
        ++active;
    };
    bool allOk = true;
    std::size_t bytes = 0;
    const auto start = Clock::now();
    for (Transfer& transfer : transfers) {
        transfer.body.reserve(maxBytes);
        if (next < links.size())
            add(transfer);
    }
    while (active > 0) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            allOk = allOk && message->data.result == CURLE_OK;
            bytes += transfer->body.size();
            curl_multi_remove_handle(multi, transfer->easy);
            --active;
            if (next < links.size())
                add(*transfer);
        }
        if (active > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    const double elapsed = milliseconds(Clock::now() - start);
    for (Transfer& transfer : transfers)
        curl_easy_cleanup(transfer.easy);
    curl_multi_cleanup(multi);
    if (!allOk || bytes != links.size() * maxBytes)
        return std::nullopt;
    return elapsed;
}

// The engine's page reads, AtOnce at a time on the one host, from making the engine to the run's end.
RunFigures engineReads(const std::vector<std::string>& links,
                       const std::shared_ptr<const HosterRuleSet>& rules) {
    std::vector<LinkItem> rows;
    for (const std::string& link : links) {
        LinkItem row;
        row.link = link;
        rows.push_back(std::move(row));
    }
    CheckOptions options;
    options.jobs = AtOnce;
    options.perHost = AtOnce;
    options.timeout = std::chrono::seconds(60);
    CheckObserver quiet;
    const auto start = Clock::now();
    NetworkSettings settings;
    settings.hosterRules = rules;
    CheckRun run(std::move(rows), options, quiet,
                 defaultProbeServices(std::make_shared<CurlProbeEngine>(settings), rules));
    run.runToEnd();
    RunFigures figures{milliseconds(Clock::now() - start), 0};
    for (const LinkItem& row : run.rows())
        figures.ok += linkVerdict(row) == LinkVerdict::Ok ? 1 : 0;
    return figures;
}

// The probe engine alone, without the check run: AtOnce links out, the next one started as each
// answer comes, so that the run's own share of the time shows.
double engineAloneReads(const std::vector<std::string>& links,
                        const std::shared_ptr<const HosterRuleSet>& rules) {
    const auto start = Clock::now();
    NetworkSettings settings;
    settings.hosterRules = rules;
    CurlProbeEngine engine(settings);
    std::mutex mutex;
    std::condition_variable answered;
    std::size_t done = 0;
    std::size_t ok = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    std::size_t next = 0;
    const auto startNext = [&] {
        engine.start(ProbeRequest{links[next++], false, true, deadline},
                     [&](ProbeEngine::Ticket, ProbeResult result) {
                         const std::lock_guard lock(mutex);
                         ++done;
                         ok += result.status == 200 ? 1 : 0;
                         answered.notify_one();
                     });
    };
    // The engine calls back under its own lock: starts go out with ours released.
    while (next < links.size() && next < AtOnce)
        startNext();
    for (;;) {
        std::size_t canStart = 0;
        {
            std::unique_lock lock(mutex);
            answered.wait(lock, [&] { return done == links.size() || next - done < AtOnce; });
            if (done == links.size())
                break;
            canStart = std::min(links.size() - next, AtOnce - (next - done));
        }
        for (std::size_t i = 0; i < canStart; ++i)
            startNext();
    }
    const double elapsed = milliseconds(Clock::now() - start);
    return ok == links.size() ? elapsed : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void pairedPageReads(std::size_t rounds, std::size_t count) {
    // Not a line per link on the terminal: bvlc-check writes them to its log file.
    spdlog::set_level(spdlog::level::warn);
    test::FakeFileHost host;
    const std::shared_ptr<const HosterRuleSet> rules = fakeHostRules(host);
    const std::vector<std::string> links = linksTo(host, "/file/huge", count);
    constexpr long EngineBuffer = 65536;
    std::vector<double> engine;
    std::vector<double> engineAlone;
    std::vector<double> curlDefault;
    std::vector<double> curlSame;
    std::vector<double> ratiosDefault;
    std::vector<double> ratiosSame;
    for (std::size_t round = 0; round <= rounds; ++round) {
        const RunFigures checked = engineReads(links, rules);
        const double probesAlone = engineAloneReads(links, rules);
        const std::optional<double> aloneDefault = curlReads(links, MaxBytes, 0);
        const std::optional<double> aloneSame = curlReads(links, MaxBytes, EngineBuffer);
        if (!aloneDefault || !aloneSame || checked.ok != count) {
            std::fprintf(stderr, "a read failed: engine %zu of %zu OK\n", checked.ok, count);
            std::exit(1);
        }
        if (round == 0)
            continue; // the warm-up
        engine.push_back(checked.milliseconds);
        engineAlone.push_back(probesAlone);
        curlDefault.push_back(*aloneDefault);
        curlSame.push_back(*aloneSame);
        ratiosDefault.push_back(checked.milliseconds / *aloneDefault);
        ratiosSame.push_back(checked.milliseconds / *aloneSame);
    }
    const auto range = [](const std::vector<double>& values) {
        return std::pair{*std::min_element(values.begin(), values.end()),
                         *std::max_element(values.begin(), values.end())};
    };
    std::printf(
        "%zu page reads of %zu bytes (Range honoured), %zu at once, %zu rounds in turn, medians (min-max):\n",
        count, MaxBytes, AtOnce, rounds);
    std::printf("  engine (whole check run)          %.1f ms (%.1f-%.1f)\n", median(engine),
                range(engine).first, range(engine).second);
    std::printf("  probe engine alone, no run        %.1f ms (%.1f-%.1f)\n", median(engineAlone),
                range(engineAlone).first, range(engineAlone).second);
    std::printf("  libcurl alone, 16 KiB buffer      %.1f ms (%.1f-%.1f), engine / it %.2f x\n",
                median(curlDefault), range(curlDefault).first, range(curlDefault).second,
                median(ratiosDefault));
    std::printf("  libcurl alone, 64 KiB as engine   %.1f ms (%.1f-%.1f), engine / it %.2f x\n",
                median(curlSame), range(curlSame).first, range(curlSame).second, median(ratiosSame));
}

void pageBench(std::size_t count) {
    test::FakeFileHost host;
    const std::shared_ptr<const HosterRuleSet> rules = fakeHostRules(host);
    {
        // What the rules cost for each page read, on the engine's thread.
        std::string read = "<html><head><title>Download</title></head><body><h1 class=\"name\">huge.iso</h1>"
                           "<p>Size: 50 MB</p>";
        read.resize(MaxBytes, ' ');
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i)
            evaluateHoster(*rules->findForLink(host.url("/file/huge")),
                           PageAnswer{200, host.url("/file/huge"), "", read});
        std::printf("the fake host's rules over one page read of %zu bytes: %.2f ms\n", MaxBytes,
                    milliseconds(Clock::now() - start) / 20);
    }
    const RunFigures heads = checkAll(linksTo(host, "/file/huge", count), std::make_shared<HosterRuleSet>());
    std::printf("%zu HEAD checks: %.0f ms (%zu OK)\n", count, heads.milliseconds, heads.ok);
    const auto pageRun = [&](std::string_view path, const char* server) {
        const std::size_t sentBefore = host.bodyBytesSent();
        const RunFigures pages = checkAll(linksTo(host, path, count), rules);
        const double sent = static_cast<double>(host.bodyBytesSent() - sentBefore);
        std::printf("%zu page checks of 50 MB pages, max_bytes %zu, %s: %.0f ms (%zu OK), %.2f x the HEAD "
                    "time; the server wrote %.1f MB, %.2f x %zu x max_bytes\n",
                    count, MaxBytes, server, pages.milliseconds, pages.ok,
                    pages.milliseconds / heads.milliseconds, sent / 1e6,
                    sent / (static_cast<double>(count) * MaxBytes), count);
    };
    const std::vector<std::string> rangeLinks = linksTo(host, "/file/huge", count);
    // The best of five: a floor, not a typical time.
    double curlHeads = 1e9;
    double curlReads = 1e9;
    for (int round = 0; round < 5; ++round) {
        const std::optional<double> headTime = curlAlone(rangeLinks, true, MaxBytes);
        const std::optional<double> readTime = curlAlone(rangeLinks, false, MaxBytes);
        if (!headTime || !readTime) {
            std::fprintf(stderr, "libcurl alone: a transfer failed\n");
            std::exit(1);
        }
        curlHeads = std::min(curlHeads, *headTime);
        curlReads = std::min(curlReads, *readTime);
    }
    std::printf("libcurl alone, no engine or rules, best of 5: %zu HEAD requests %.0f ms, "
                "%zu reads of %zu bytes %.0f ms (%.2f x)\n",
                count, curlHeads, count, MaxBytes, curlReads, curlReads / curlHeads);
    pageRun("/file/huge", "server honours Range");
    pageRun("/file/huge-whole", "server ignores Range (each transfer cut, its connection closed)");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "pages") {
        const std::size_t rounds = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 9;
        const std::size_t links = argc > 3 ? static_cast<std::size_t>(std::atoi(argv[3])) : 200;
        pairedPageReads(std::max<std::size_t>(rounds, 1), std::max<std::size_t>(links, 1));
        return 0;
    }
    const std::size_t count = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 200;
    evaluationBench();
    pageBench(count);
    return 0;
}
