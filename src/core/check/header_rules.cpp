#include "core/check/header_rules.h"

#include "core/check/ascii_case.h"
#include "core/check/host_tables.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace bvlc {

namespace {

constexpr std::string_view kCloudflareKey = "cloudflare";
constexpr std::string_view kRapidgatorKey = "rapidgator";

TINetValidItem MakeRule(std::string_view host, std::string_view marker, std::string_view hint,
                        std::uint64_t flags) {
    const auto cut = [](std::string_view text) { return std::string(text.substr(0, kMaxRuleTextLength)); };
    return TINetValidItem{cut(host), cut(marker), cut(hint), flags};
}

HeaderRules BuiltInRules() {
    HeaderRules rules;
    FillHeaderRules(rules);
    return rules;
}

struct ProcessRuleSet {
    std::shared_mutex mutex;
    HeaderRules rules = BuiltInRules();
};

ProcessRuleSet& ProcessRules() {
    static ProcessRuleSet set;
    return set;
}

} // namespace

bool MatchHeaderRule(std::string_view key, std::string_view header, const TINetRuleList& rules) {
    return std::any_of(rules.begin(), rules.end(), [&](const TINetValidItem& rule) {
        return rule.Host == key && header.find(rule.Marker) != std::string_view::npos;
    });
}

void HeaderRules::AddValidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                               std::uint64_t Flags) {
    valid_.push_back(MakeRule(Host, Marker, Hint, Flags));
}

void HeaderRules::AddInvalidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                                 std::uint64_t Flags) {
    invalid_.push_back(MakeRule(Host, Marker, Hint, Flags));
}

void HeaderRules::Clear() {
    valid_.clear();
    invalid_.clear();
}

bool HeaderRules::IsCloudflareHeaderOK(std::string_view rawHeader) const {
    return MatchHeaderRule(kCloudflareKey, AsciiLower(rawHeader), valid_);
}

bool HeaderRules::IsRapidgatorHeaderOK(std::string_view rawHeader) const {
    const std::string lowered = AsciiLower(rawHeader);
    return MatchHeaderRule(kRapidgatorKey, lowered, valid_) &&
           !MatchHeaderRule(kRapidgatorKey, lowered, invalid_);
}

void FillHeaderRules(HeaderRules& rules) {
    rules.Clear();
    rules.AddValidRule(kCloudflareKey, "strict-transport-security:", "", 0);
    rules.AddValidRule(kCloudflareKey, "set-cookie:", "", 0);
    rules.AddValidRule(kCloudflareKey, "x-frame-options: sameorigin", "", 0);
    rules.AddValidRule(kRapidgatorKey, "set-cookie: download_url=", "", 0);
    rules.AddInvalidRule(kRapidgatorKey, "set-cookie: fnf=deleted", "", 0);
}

void FillHeaderRules() {
    auto& set = ProcessRules();
    const std::unique_lock lock(set.mutex);
    FillHeaderRules(set.rules);
}

void AddValidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                  std::uint64_t Flags) {
    auto& set = ProcessRules();
    const std::unique_lock lock(set.mutex);
    set.rules.AddValidRule(Host, Marker, Hint, Flags);
}

void AddInvalidRule(std::string_view Host, std::string_view Marker, std::string_view Hint,
                    std::uint64_t Flags) {
    auto& set = ProcessRules();
    const std::unique_lock lock(set.mutex);
    set.rules.AddInvalidRule(Host, Marker, Hint, Flags);
}

HeaderRules CurrentHeaderRules() {
    auto& set = ProcessRules();
    const std::shared_lock lock(set.mutex);
    return set.rules;
}

bool IsCloudflareHeader(std::string_view rawHeader) {
    return AsciiLower(rawHeader).find("server: cloudflare") != std::string::npos;
}

bool IsCloudflareHeaderOK(std::string_view rawHeader) {
    auto& set = ProcessRules();
    const std::shared_lock lock(set.mutex);
    return set.rules.IsCloudflareHeaderOK(rawHeader);
}

bool IsRapidgatorLink(std::string_view link) {
    const std::string lowered = AsciiLower(link);
    return std::any_of(
        kRapidgatorDomains.begin(), kRapidgatorDomains.end(),
        [&lowered](std::string_view domain) { return lowered.find(domain) != std::string::npos; });
}

bool IsRapidgatorHeaderOK(std::string_view rawHeader) {
    auto& set = ProcessRules();
    const std::shared_lock lock(set.mutex);
    return set.rules.IsRapidgatorHeaderOK(rawHeader);
}

} // namespace bvlc
