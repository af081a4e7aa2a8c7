#include "core/check/hosters/header_rules.h"

#include "core/check/hosters/host_tables.h"
#include "core/text/ascii_case.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace bvlc {

namespace {

constexpr std::string_view CloudflareKey = "cloudflare";
constexpr std::string_view RapidgatorKey = "rapidgator";

INetValidItem makeRule(std::string_view host, std::string_view marker, std::string_view hint,
                       std::uint64_t flags) {
    const auto cut = [](std::string_view text) { return std::string(text.substr(0, MaxRuleTextLength)); };
    return INetValidItem{cut(host), cut(marker), cut(hint), flags};
}

HeaderRules builtInRules() {
    HeaderRules rules;
    fillHeaderRules(rules);
    return rules;
}

struct ProcessRuleSet {
    std::shared_mutex mutex;
    HeaderRules rules = builtInRules();
};

ProcessRuleSet& processRules() {
    static ProcessRuleSet set;
    return set;
}

} // namespace

bool matchHeaderRule(std::string_view key, std::string_view header, const INetRuleList& rules) {
    return std::any_of(rules.begin(), rules.end(), [&](const INetValidItem& rule) {
        return rule.host == key && header.find(rule.marker) != std::string_view::npos;
    });
}

void HeaderRules::addValidRule(std::string_view host, std::string_view marker, std::string_view hint,
                               std::uint64_t flags) {
    m_valid.push_back(makeRule(host, marker, hint, flags));
}

void HeaderRules::addInvalidRule(std::string_view host, std::string_view marker, std::string_view hint,
                                 std::uint64_t flags) {
    m_invalid.push_back(makeRule(host, marker, hint, flags));
}

void HeaderRules::clear() {
    m_valid.clear();
    m_invalid.clear();
}

bool HeaderRules::isCloudflareHeaderOk(std::string_view rawHeader) const {
    return matchHeaderRule(CloudflareKey, asciiLower(rawHeader), m_valid);
}

bool HeaderRules::isRapidgatorHeaderOk(std::string_view rawHeader) const {
    const std::string lowered = asciiLower(rawHeader);
    return matchHeaderRule(RapidgatorKey, lowered, m_valid) &&
           !matchHeaderRule(RapidgatorKey, lowered, m_invalid);
}

void fillHeaderRules(HeaderRules& rules) {
    rules.clear();
    rules.addValidRule(CloudflareKey, "strict-transport-security:", "", 0);
    rules.addValidRule(CloudflareKey, "set-cookie:", "", 0);
    rules.addValidRule(CloudflareKey, "x-frame-options: sameorigin", "", 0);
    rules.addValidRule(RapidgatorKey, "set-cookie: download_url=", "", 0);
    rules.addInvalidRule(RapidgatorKey, "set-cookie: fnf=deleted", "", 0);
}

void fillHeaderRules() {
    auto& set = processRules();
    const std::unique_lock lock(set.mutex);
    fillHeaderRules(set.rules);
}

void addValidRule(std::string_view host, std::string_view marker, std::string_view hint,
                  std::uint64_t flags) {
    auto& set = processRules();
    const std::unique_lock lock(set.mutex);
    set.rules.addValidRule(host, marker, hint, flags);
}

void addInvalidRule(std::string_view host, std::string_view marker, std::string_view hint,
                    std::uint64_t flags) {
    auto& set = processRules();
    const std::unique_lock lock(set.mutex);
    set.rules.addInvalidRule(host, marker, hint, flags);
}

HeaderRules currentHeaderRules() {
    auto& set = processRules();
    const std::shared_lock lock(set.mutex);
    return set.rules;
}

bool isCloudflareHeader(std::string_view rawHeader) {
    return asciiLower(rawHeader).find("server: cloudflare") != std::string::npos;
}

bool isCloudflareHeaderOk(std::string_view rawHeader) {
    auto& set = processRules();
    const std::shared_lock lock(set.mutex);
    return set.rules.isCloudflareHeaderOk(rawHeader);
}

bool isRapidgatorLink(std::string_view link) {
    const std::string lowered = asciiLower(link);
    return std::any_of(
        RapidgatorDomains.begin(), RapidgatorDomains.end(),
        [&lowered](std::string_view domain) { return lowered.find(domain) != std::string::npos; });
}

bool isRapidgatorHeaderOk(std::string_view rawHeader) {
    auto& set = processRules();
    const std::shared_lock lock(set.mutex);
    return set.rules.isRapidgatorHeaderOk(rawHeader);
}

} // namespace bvlc
