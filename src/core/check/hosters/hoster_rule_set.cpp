#include "core/check/hosters/hoster_rule_set.h"

#include "core/check/http/url_parts.h"
#include "core/text/ascii_case.h"

#include <algorithm>
#include <mutex>

namespace bvlc {

namespace {

// How well an entry covers a host: 0 not at all, otherwise larger is closer.
std::size_t coverage(std::string_view entry, std::string_view host) {
    if (entry == host)
        return std::string_view::npos;
    if (!entry.starts_with("*."))
        return 0;
    const std::string_view parent = entry.substr(1); // ".name"
    const bool below = host.size() > parent.size() && host.ends_with(parent);
    return below ? parent.size() : 0;
}

struct CurrentRules {
    std::mutex mutex;
    std::shared_ptr<const HosterRuleSet> rules = std::make_shared<const HosterRuleSet>();
};

CurrentRules& current() {
    static CurrentRules rules;
    return rules;
}

} // namespace

void HosterRuleSet::add(Hoster hoster) {
    const auto same = std::find_if(m_hosters.begin(), m_hosters.end(),
                                   [&](const Hoster& known) { return known.name == hoster.name; });
    if (same != m_hosters.end())
        *same = std::move(hoster);
    else
        m_hosters.push_back(std::move(hoster));
}

const Hoster* HosterRuleSet::findForHost(std::string_view host) const {
    const std::string lowered = asciiLower(host);
    if (lowered.empty())
        return nullptr;
    const Hoster* best = nullptr;
    std::size_t bestCoverage = 0;
    // A later hoster wins a tie: user files come after the shipped ones.
    for (const Hoster& hoster : m_hosters)
        for (const std::string& entry : hoster.hosts) {
            const std::size_t covered = coverage(entry, lowered);
            if (covered > 0 && covered >= bestCoverage) {
                best = &hoster;
                bestCoverage = covered;
            }
        }
    return best;
}

const Hoster* HosterRuleSet::findForLink(std::string_view link) const {
    return findForHost(getUrlHost(link));
}

std::shared_ptr<const HosterRuleSet> currentHosterRules() {
    CurrentRules& rules = current();
    const std::lock_guard lock(rules.mutex);
    return rules.rules;
}

void setCurrentHosterRules(std::shared_ptr<const HosterRuleSet> rules) {
    CurrentRules& target = current();
    const std::lock_guard lock(target.mutex);
    target.rules = rules ? std::move(rules) : std::make_shared<const HosterRuleSet>();
}

} // namespace bvlc
