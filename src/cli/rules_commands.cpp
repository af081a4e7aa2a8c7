#include "cli/rules_commands.h"

#include "cli/checked_output.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/hoster_rule_loading.h"
#include "core/check/hosters/shipped_hoster_rules.h"
#include "core/check/run/check_engine.h"
#include "core/check/run/curl_probe_engine.h"
#include "core/check/verdict/link_verdict.h"
#include "core/platform/data_folder.h"
#include "core/text/printable_text.h"
#include "core/update/rule_pack_key.h"
#include "core/update/rule_pack_loading.h"

#include <algorithm>
#include <cstdio>

namespace bvlc::cli {

namespace {

constexpr int AllGood = 0;
constexpr int SomeNotGood = 1;
constexpr int NotValid = 2;

void complain(const std::string& text) {
    std::fprintf(stderr, "bvlc-check: %s\n", text.c_str());
}

std::vector<std::filesystem::path> paths(const std::vector<std::string>& names) {
    return {names.begin(), names.end()};
}

std::string expectation(LinkVerdict verdict, const std::string& reason) {
    std::string text(verdictText(verdict));
    return reason.empty() ? text : text + " (" + reason + ")";
}

struct SampleRow {
    std::string hoster;
    HosterSample sample;
};

bool holds(const HosterSample& sample, const LinkItem& found) {
    return linkVerdict(found) == sample.expected && (sample.reason.empty() || sample.reason == found.reason);
}

std::string joined(const std::vector<std::string>& texts) {
    std::string result;
    for (const std::string& text : texts)
        result += (result.empty() ? "" : " ") + text;
    return result;
}

std::string checkKind(const Hoster& hoster) {
    const std::string family = hoster.family.empty() ? "" : "family " + hoster.family + ", ";
    switch (hoster.request) {
    case RequestKind::Head:
        return family + "head";
    case RequestKind::Page:
        return family + "page";
    case RequestKind::Api:
        return family + (hoster.api.split == AnswerSplit::Rows ? "mass check" : "api") +
               (hoster.api.maxBatch > 1 ? " (" + std::to_string(hoster.api.maxBatch) + " per call)" : "");
    case RequestKind::Closed:
        return "closed " + hoster.closed;
    }
    return {};
}

std::string origin(const Hoster& hoster) {
    if (isBuiltInRuleSource(hoster.source))
        return "built in";
    if (hoster.source.starts_with("rule pack "))
        return hoster.source;
    return "user file " + hoster.source;
}

std::string hosterInfoLine(const Hoster& hoster) {
    std::string line;
    for (const std::string& field :
         {hoster.name, joined(hoster.hosts), checkKind(hoster),
          hoster.confirmed.empty() ? std::string("-") : hoster.confirmed, origin(hoster)})
        line += (line.empty() ? "" : "\t") + escapeControlCharacters(field);
    return line;
}

// ", 3 from rule pack 4 of 2027-01-02": the pack's hosters that are in use.
std::string packAccount(const RulePack& pack, const HosterRuleSet& rules) {
    const std::string name = rulePackName(pack);
    const auto& hosters = rules.hosters();
    const auto fromPack = std::count_if(hosters.begin(), hosters.end(),
                                        [&](const Hoster& hoster) { return hoster.source == name; });
    return ", " + std::to_string(fromPack) + " from " + name;
}

} // namespace

std::string setUpHosterRules(const std::vector<std::string>& extraFiles) {
    PackedRuleLoad packed =
        loadHosterRulesWithPack(appDataPathIn(getAppDataFolder()), paths(extraFiles), rulePackKey());
    if (packed.refusal)
        complain(rulePackRefusalMessage(*packed.refusal));
    for (const std::string& error : packed.loaded.errors)
        complain(error + " (file skipped)");
    setCurrentHosterRules(std::move(packed.loaded.rules));
    if (!packed.pack)
        return {};
    return "rule pack " + std::to_string(packed.pack->version) + " of " + packed.pack->date;
}

int listHosterRules() {
    std::string text = "name\thosts\tcheck\tconfirmed\torigin\n";
    for (const Hoster& hoster : currentHosterRules()->hosters())
        text += hosterInfoLine(hoster) + "\n";
    writeOutput(text);
    return AllGood;
}

int checkRuleFiles(const std::vector<std::string>& files, const std::vector<std::string>& ruleFiles) {
    int status = AllGood;
    if (files.empty()) {
        // The rules a run would use: the kept pack among them, named, and a refused one is a fault.
        const PackedRuleLoad packed =
            loadHosterRulesWithPack(appDataPathIn(getAppDataFolder()), {}, rulePackKey());
        if (packed.refusal)
            complain(rulePackRefusalMessage(*packed.refusal));
        for (const std::string& error : packed.loaded.errors)
            complain(error);
        writeOutput(std::to_string(packed.loaded.rules->hosters().size()) + " hosters loaded" +
                    (packed.pack ? packAccount(*packed.pack, *packed.loaded.rules) : std::string()) + "\n");
        status = packed.loaded.errors.empty() && !packed.refusal ? AllGood : NotValid;
    }
    // The --rules files are what the run would use too: each is checked and named.
    for (const std::string& file : files.empty() ? ruleFiles : files) {
        const RuleFileResult result = readRuleFile(file);
        if (result.error) {
            complain(*result.error);
            status = NotValid;
        } else {
            writeOutput(escapeControlCharacters(file) + ": valid, " + std::to_string(result.hosters.size()) +
                        " hosters\n");
        }
    }
    return status;
}

int testRuleSamples(const std::vector<std::string>& hosterNames, std::size_t jobs,
                    std::chrono::milliseconds timeout, PrivateAddressRule privateAddresses,
                    const std::optional<std::string>& proxy) {
    const auto rules = currentHosterRules();
    for (const std::string& name : hosterNames) {
        const auto& hosters = rules->hosters();
        if (std::none_of(hosters.begin(), hosters.end(),
                         [&](const Hoster& hoster) { return hoster.name == name; })) {
            complain("no hoster named '" + escapeControlCharacters(name) + "' is loaded");
            return NotValid;
        }
    }
    std::vector<SampleRow> samples;
    std::vector<LinkItem> rows;
    std::size_t offHost = 0;
    for (const Hoster& hoster : rules->hosters()) {
        const bool wanted = hosterNames.empty() || std::find(hosterNames.begin(), hosterNames.end(),
                                                             hoster.name) != hosterNames.end();
        if (!wanted)
            continue;
        if (hoster.samples.empty())
            writeOutput(hoster.name + ": no samples\n");
        for (const HosterSample& sample : hoster.samples) {
            // A sample elsewhere would test another hoster's rules, or reach a host the rule
            // file has no business with.
            const Hoster* owner = rules->findForLink(sample.link);
            if (owner == nullptr || owner->name != hoster.name) {
                ++offHost;
                writeOutput(hoster.name + ": NOT TESTED: " + escapeControlCharacters(sample.link) +
                            " is not on the hoster's hosts\n");
                continue;
            }
            samples.push_back({hoster.name, sample});
            LinkItem row;
            row.link = sample.link;
            rows.push_back(std::move(row));
        }
    }
    CheckOptions options;
    options.jobs = jobs;
    options.timeout = timeout;
    CheckObserver quiet;
    NetworkSettings network = networkSettingsFromEnvironment();
    network.privateAddresses = privateAddresses;
    network.proxy = proxy;
    CheckRun run(std::move(rows), options, quiet,
                 defaultProbeServices(std::make_shared<CurlProbeEngine>(network)));
    run.runToEnd();
    std::size_t failed = offHost;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto& [hoster, sample] = samples[i];
        const LinkItem& found = run.rows()[i];
        const std::string link = escapeControlCharacters(sample.link);
        if (holds(sample, found)) {
            writeOutput(hoster + ": holds: " + link + " is " + expectation(sample.expected, sample.reason) +
                        "\n");
            continue;
        }
        ++failed;
        writeOutput(hoster + ": NO LONGER HOLDS: " + link + " should be " +
                    expectation(sample.expected, sample.reason) + ", is " +
                    expectation(linkVerdict(found), found.reason) +
                    (found.evidence.empty() ? std::string() : " (" + found.evidence + ")") + "\n");
    }
    std::fprintf(stderr, "%zu samples, %zu no longer hold\n", samples.size() + offHost, failed);
    return failed == 0 ? AllGood : SomeNotGood;
}

} // namespace bvlc::cli
