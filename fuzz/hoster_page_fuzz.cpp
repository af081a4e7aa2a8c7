// Feeds arbitrary page bytes to every hoster's rules twice: with the body patterns ruled out
// together (the literal filter and the shared automaton) and with each pattern tried alone. The
// verdicts must be the same in every field: ruling out may only save work, never change an answer.
#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/hoster_rule_file.h"
#include "core/check/hosters/shipped_hoster_rules.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Patterns of every kind the filter handles differently: plain and case-folded words, Latin-1
// letters, alternations, word boundaries, patterns with no literal at all, captures.
constexpr std::string_view VariedRules =
    R"j({"format": 1, "hosters": [{"name": "Varied", "hosts": ["v.example"], "rules": [
    {"when": {"status": 403, "body": "(?i)access denied"}, "then": "blocked", "reason": "bot-check"},
    {"when": {"body": "(?i)file (was|has been) (deleted|removed)"}, "then": "dead", "reason": "deleted"},
    {"when": {"body": "(?i)caf\u00e9 ferm\u00e9"}, "then": "try later", "reason": "maintenance"},
    {"when": {"body": "(?i)gesch\u00e4ft"}, "then": "try later", "reason": "temporarily"},
    {"when": {"body": "\\bPRIVATE\\b"}, "then": "unavailable", "reason": "private"},
    {"when": {"body": "^\\s*$"}, "then": "dead", "reason": "expired"},
    {"when": {"body": "(?i)premium|vip"}, "then": "unavailable", "reason": "premium-only"},
    {"when": {"body": "<h1>(?P<name>[^<]+)</h1>.*?(?P<size>[0-9]+ [KMG]B)"}, "then": "ok"},
    {"when": {"body": "[0-9]+ files? (left|remaining)"}, "then": "unknown", "reason": "temporarily"},
    {"when": {"body": "ab"}, "then": "unknown", "reason": "temporarily"},
    {"when": {"body": "(?i)<h1>(?P<name>[^<]+)</h1>"}, "then": "unknown", "reason": "taken-down"}]}]})j";

// Each hoster with its body patterns ruled out together, beside the same hoster trying each alone.
struct HosterPair {
    bvlc::Hoster together;
    bvlc::Hoster alone;
};

std::vector<HosterPair> loadHosters() {
    std::vector<HosterPair> hosters;
    std::vector<std::pair<std::string, std::string>> files = {
        {std::string(VariedRules), std::string("varied.json")},
        {std::string(bvlc::shippedHosterRuleText()), std::string(bvlc::ShippedRulesName)}};
    for (const bvlc::ShippedRuleFile& file : bvlc::shippedHosterRuleFiles())
        files.emplace_back(file.text, file.name);
    // The members of a family share one set of body patterns: one of them stands for all.
    std::set<const bvlc::BodyPatternSet*> seen;
    for (const auto& [text, name] : files) {
        bvlc::RuleFileResult file = bvlc::parseRuleText(text, name);
        require(!file.error);
        for (bvlc::Hoster& hoster : file.hosters) {
            if (!hoster.bodySet || !seen.insert(hoster.bodySet.get()).second)
                continue;
            bvlc::Hoster alone = hoster;
            alone.bodySet = nullptr;
            hosters.push_back({std::move(hoster), std::move(alone)});
        }
    }
    require(!hosters.empty());
    return hosters;
}

bool sameVerdict(const bvlc::RuleVerdict& a, const bvlc::RuleVerdict& b) {
    return a.verdict == b.verdict && a.reason == b.reason && a.evidence == b.evidence &&
           a.fileName == b.fileName && a.fileSize == b.fileSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<HosterPair> hosters = loadHosters();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (const int status : {200, 403}) {
        const bvlc::PageAnswer answer{status, "https://v.example/f/1", "", body};
        for (const HosterPair& hoster : hosters)
            require(sameVerdict(bvlc::evaluateHoster(hoster.together, answer),
                                bvlc::evaluateHoster(hoster.alone, answer)));
    }
    return 0;
}
