#include "support/rule_check_run.h"

#include "core/check/check_engine.h"
#include "core/check/curl_probe_engine.h"
#include "core/check/hoster_rule_file.h"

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

std::vector<TLinkItem> checkWithRules(const std::vector<std::string>& links,
                                      std::shared_ptr<const HosterRuleSet> rules, std::size_t jobs,
                                      std::chrono::milliseconds timeout) {
    TNetworkSettings settings;
    settings.HosterRules = rules;
    std::vector<TLinkItem> rows;
    for (const std::string& link : links) {
        TLinkItem row;
        row.Link = link;
        rows.push_back(row);
    }
    TCheckOptions options;
    options.Jobs = jobs;
    options.Timeout = timeout;
    TCheckObserver quiet;
    TCheckRun run(std::move(rows), options, quiet,
                  DefaultProbeServices(std::make_shared<TCurlProbeEngine>(settings), std::move(rules)));
    run.RunToEnd();
    return run.Rows();
}

} // namespace bvlc::test
