// Host knowledge at scale: 1000 links of a family host with a mass link checker, and loading every
// built-in hoster with a rule pack.

#include "bench_timing.h"

#include "core/check/hosters/hoster_rule_loading.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/check/verdict/link_verdict.h"
#include "core/crypto/ed25519_signature.h"
#include "core/update/rule_pack.h"
#include "support/fake_xfilesharing_host.h"
#include "support/rule_check_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <string>
#include <vector>

namespace {

using bench::Clock;

double milliseconds(Clock::duration elapsed) {
    return bench::seconds(elapsed) * 1000;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string code(std::size_t n) {
    std::string text = std::to_string(n);
    return std::string(12 - text.size(), 'a') + text;
}

// The run's verdicts for `count` links, and how long they took.
void massCheckBench(std::size_t count, std::size_t batch, std::chrono::milliseconds delay) {
    bvlc::test::FakeXFileSharingHost host;
    host.delayChecks(delay);
    std::vector<std::string> links;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 4 == 3)
            host.setRemoved(code(i));
        else
            host.setFound(code(i), "file.zip", "1.5 MB");
        links.push_back(host.link(code(i)));
    }
    const auto rules = bvlc::test::ruleSetOf(bvlc::test::FakeXFileSharingHost::ruleFile(batch));
    const auto oneStart = Clock::now();
    bvlc::test::checkWithRules(
        std::vector<std::string>(links.begin(), links.begin() + static_cast<long>(batch)), rules, 8,
        std::chrono::seconds(60));
    const double oneCall = milliseconds(Clock::now() - oneStart);
    const std::size_t callsBefore = host.checks().size();
    const auto start = Clock::now();
    const std::vector<bvlc::LinkItem> rows =
        bvlc::test::checkWithRules(links, rules, 8, std::chrono::seconds(60));
    const double wall = milliseconds(Clock::now() - start);
    const std::size_t calls = host.checks().size() - callsBefore;
    std::size_t ok = 0;
    std::size_t dead = 0;
    for (const bvlc::LinkItem& row : rows) {
        ok += bvlc::linkVerdict(row) == bvlc::LinkVerdict::Ok ? 1 : 0;
        dead += bvlc::linkVerdict(row) == bvlc::LinkVerdict::Dead ? 1 : 0;
    }
    // The engine asks a host at most 4 at a time (--per-host 4): that many calls go out together.
    constexpr std::size_t PerHost = 4;
    const std::size_t rounds = (calls + PerHost - 1) / PerHost;
    std::printf(
        "%zu family links, max_batch %zu, mass checker answering after %lld ms, --jobs 8 --per-host 4: "
        "%zu calls (target <= %zu), %.0f ms wall (%zu OK, %zu dead); one call alone %.0f ms; "
        "%zu rounds of %zu calls: %.2f x one call per round (target <= 1.2)\n",
        count, batch, static_cast<long long>(delay.count()), calls, (count + batch - 1) / batch, wall, ok,
        dead, oneCall, rounds, PerHost, wall / (oneCall * static_cast<double>(rounds)));
}

// A pack as the maker would publish it: every hoster of the further built-in files once more.
std::string packRules() {
    nlohmann::json rules = {{"format", 1}, {"hosters", nlohmann::json::array()}};
    for (const bvlc::ShippedRuleFile& file : bvlc::shippedHosterRuleFiles()) {
        const nlohmann::json document = nlohmann::json::parse(file.text);
        for (const nlohmann::json& hoster : document["hosters"])
            rules["hosters"].push_back(hoster);
    }
    return rules.dump();
}

void loadBench() {
    const bvlc::Ed25519KeyPair key = *bvlc::makeEd25519KeyPair();
    const std::string pack = *bvlc::makeRulePack(1, "2027-01-03", packRules(), key.privateKey);
    std::vector<double> builtIn;
    std::vector<double> withPack;
    std::size_t hosters = 0;
    for (int round = 0; round < 21; ++round) {
        const auto start = Clock::now();
        const bvlc::RuleLoadResult plain = bvlc::loadHosterRules({}, {});
        builtIn.push_back(milliseconds(Clock::now() - start));
        const auto packStart = Clock::now();
        const bvlc::RulePackResult read = bvlc::readRulePack(pack, key.publicKey);
        const bvlc::PackedRules packed{read.pack->rulesText, bvlc::rulePackName(*read.pack)};
        const bvlc::RuleLoadResult loaded = bvlc::loadHosterRules({}, {}, &packed);
        withPack.push_back(milliseconds(Clock::now() - packStart));
        hosters = loaded.rules->hosters().size() + 0 * plain.rules->hosters().size();
    }
    std::printf("loading every built-in hoster (%zu): median %.1f ms; with a signed pack of %zu bytes (its "
                "signature checked, %zu hosters in force after it): median %.1f ms (target < 50 ms)\n",
                bvlc::loadHosterRules({}, {}).rules->hosters().size(), median(builtIn), pack.size(), hosters,
                median(withPack));
}

} // namespace

int main(int argc, char** argv) {
    bench::dropProxyVariables();
    spdlog::set_level(spdlog::level::warn); // not a line per link
    const std::size_t count = argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 1000;
    loadBench();
    for (const std::size_t batch : {50u, 100u})
        massCheckBench(count, batch, std::chrono::milliseconds(50));
    return 0;
}
