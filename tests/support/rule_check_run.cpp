#include "support/rule_check_run.h"

#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "support/jumping_clock.h"

#include <stdexcept>

namespace bvlc::test {

std::shared_ptr<const HosterRuleSet> ruleSetOf(const std::string& text) {
    RuleFileResult file = parseRuleText(text, "test.json");
    if (file.error)
        throw std::runtime_error(*file.error);
    auto rules = std::make_shared<HosterRuleSet>();
    for (Hoster& hoster : file.hosters)
        rules->add(std::move(hoster));
    return rules;
}

std::vector<LinkItem> checkWithRules(const std::vector<std::string>& links,
                                     std::shared_ptr<const HosterRuleSet> rules, std::size_t jobs,
                                     std::chrono::milliseconds timeout, std::shared_ptr<JumpingClock> clock) {
    NetworkSettings settings;
    settings.hosterRules = rules;
    std::vector<LinkItem> rows;
    for (const std::string& link : links) {
        LinkItem row;
        row.link = link;
        rows.push_back(row);
    }
    CheckOptions options;
    options.jobs = jobs;
    options.timeout = timeout;
    CheckObserver quiet;
    ProbeServices services =
        defaultProbeServices(std::make_shared<CurlProbeEngine>(settings), std::move(rules));
    services.clock = clock;
    CheckRun run(std::move(rows), options, quiet, std::move(services));
    if (clock)
        runWithJumps(run, *clock);
    else
        run.runToEnd();
    return run.rows();
}

} // namespace bvlc::test
