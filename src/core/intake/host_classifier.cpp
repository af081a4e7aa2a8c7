#include "core/intake/host_classifier.h"

#include "core/check/hosters/host_tables.h"
#include "core/check/hosters/hoster_rule_set.h"

namespace bvlc {

HostKnowledge classifyLinkHost(std::string_view link) {
    const HostSupport support = defaultHostTables().classifyLink(link);
    // A host with rules is supported: its rules tell a live file from a dead one.
    if (support != HostSupport::Supported && currentHosterRules()->findForLink(link))
        return HostKnowledge{true, false};
    return HostKnowledge{support == HostSupport::Supported, support == HostSupport::Unsupported};
}

} // namespace bvlc
