#pragma once

#include "core/check/hosters/hoster.h"

#include <memory>
#include <string_view>
#include <vector>

namespace bvlc {

// The hosters in force, in the order they were added; a hoster added under a name already
// present replaces the earlier one in its place.
class HosterRuleSet {
public:
    void add(Hoster hoster);
    // The hoster whose hosts cover the host (letter case ignored): an exact name first, then the
    // longest "*." entry.
    const Hoster* findForHost(std::string_view host) const;
    const Hoster* findForLink(std::string_view link) const;
    const std::vector<Hoster>& hosters() const { return m_hosters; }

private:
    std::vector<Hoster> m_hosters;
};

// The process's rule set, read by every probe that is not given one. Set at start-up (and again
// when the rules are reloaded); a reader keeps the set it took for as long as it holds it.
std::shared_ptr<const HosterRuleSet> currentHosterRules();
void setCurrentHosterRules(std::shared_ptr<const HosterRuleSet> rules);

} // namespace bvlc
