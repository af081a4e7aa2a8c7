#include "cli/rules_commands.h"

#include "cli/checked_output.h"
#include "core/check/check_engine.h"
#include "core/check/curl_probe_engine.h"
#include "core/check/hoster_rule_file.h"
#include "core/check/hoster_rule_loading.h"
#include "core/check/link_verdict.h"
#include "core/check/printable_text.h"
#include "core/platform/data_folder.h"

#include <algorithm>
#include <cstdio>

namespace bvlc::cli {

namespace {

constexpr int AllGood = 0;
constexpr int SomeNotGood = 1;
constexpr int NotValid = 2;

std::filesystem::path UserRuleFolder() {
    return userRulesFolder(AppDataPathIn(GetAppDataFolder()));
}

void Complain(const std::string& text) {
    std::fprintf(stderr, "bvlc-check: %s\n", text.c_str());
}

std::vector<std::filesystem::path> Paths(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

std::string Expectation(TLinkVerdict verdict, const std::string& reason) {
    std::string text(VerdictText(verdict));
    return reason.empty() ? text : text + " (" + reason + ")";
}

struct SampleRow {
    std::string hoster;
    HosterSample sample;
};

bool Holds(const HosterSample& sample, const TLinkItem& found) {
    return LinkVerdict(found) == sample.expected && (sample.reason.empty() || sample.reason == found.Reason);
}

} // namespace

void SetUpHosterRules(const std::vector<std::string>& extraFiles) {
    RuleLoadResult loaded = loadHosterRules(UserRuleFolder(), Paths(extraFiles));
    for (const std::string& error : loaded.errors)
        Complain(error + " (file skipped)");
    setCurrentHosterRules(std::move(loaded.rules));
}

int CheckRuleFiles(const std::vector<std::string>& files) {
    if (files.empty()) {
        const RuleLoadResult loaded = loadHosterRules(UserRuleFolder(), {});
        for (const std::string& error : loaded.errors)
            Complain(error);
        WriteOutput(std::to_string(loaded.rules->hosters().size()) + " hosters loaded\n");
        return loaded.errors.empty() ? AllGood : NotValid;
    }
    int status = AllGood;
    for (const std::string& file : files) {
        const RuleFileResult result = readRuleFile(file);
        if (result.error) {
            Complain(*result.error);
            status = NotValid;
        } else {
            WriteOutput(EscapeControlCharacters(file) + ": valid, " + std::to_string(result.hosters.size()) +
                        " hosters\n");
        }
    }
    return status;
}

int TestRuleSamples(const std::vector<std::string>& hosterNames, std::size_t jobs,
                    std::chrono::milliseconds timeout) {
    const auto rules = currentHosterRules();
    for (const std::string& name : hosterNames) {
        const auto& hosters = rules->hosters();
        if (std::none_of(hosters.begin(), hosters.end(),
                         [&](const Hoster& hoster) { return hoster.name == name; })) {
            Complain("no hoster named '" + EscapeControlCharacters(name) + "' is loaded");
            return NotValid;
        }
    }
    std::vector<SampleRow> samples;
    std::vector<TLinkItem> rows;
    for (const Hoster& hoster : rules->hosters()) {
        const bool wanted = hosterNames.empty() || std::find(hosterNames.begin(), hosterNames.end(),
                                                             hoster.name) != hosterNames.end();
        if (!wanted)
            continue;
        if (hoster.samples.empty())
            WriteOutput(hoster.name + ": no samples\n");
        for (const HosterSample& sample : hoster.samples) {
            samples.push_back({hoster.name, sample});
            TLinkItem row;
            row.Link = sample.link;
            rows.push_back(std::move(row));
        }
    }
    TCheckOptions options;
    options.Jobs = jobs;
    options.Timeout = timeout;
    TCheckObserver quiet;
    TCheckRun run(std::move(rows), options, quiet,
                  DefaultProbeServices(std::make_shared<TCurlProbeEngine>()));
    run.RunToEnd();
    std::size_t failed = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto& [hoster, sample] = samples[i];
        const TLinkItem& found = run.Rows()[i];
        const std::string link = EscapeControlCharacters(sample.link);
        if (Holds(sample, found)) {
            WriteOutput(hoster + ": holds: " + link + " is " + Expectation(sample.expected, sample.reason) +
                        "\n");
            continue;
        }
        ++failed;
        WriteOutput(hoster + ": NO LONGER HOLDS: " + link + " should be " +
                    Expectation(sample.expected, sample.reason) + ", is " +
                    Expectation(LinkVerdict(found), found.Reason) +
                    (found.Evidence.empty() ? std::string() : " (" + found.Evidence + ")") + "\n");
    }
    std::fprintf(stderr, "%zu samples, %zu no longer hold\n", samples.size(), failed);
    return failed == 0 ? AllGood : SomeNotGood;
}

} // namespace bvlc::cli
