#include "core/intake/host_classifier.h"

#include "core/check/host_tables.h"
#include "core/check/hoster_rule_set.h"

namespace bvlc {

THostSupport ClassifyLinkHost(std::string_view link) {
    const HostSupport support = DefaultHostTables().ClassifyLink(link);
    // A host with rules is supported: its rules tell a live file from a dead one.
    if (support != HostSupport::Supported && currentHosterRules()->findForLink(link))
        return THostSupport{true, false};
    return THostSupport{support == HostSupport::Supported, support == HostSupport::Unsupported};
}

} // namespace bvlc
