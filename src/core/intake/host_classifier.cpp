#include "core/intake/host_classifier.h"

#include "core/check/host_tables.h"

namespace bvlc {

THostSupport ClassifyLinkHost(std::string_view link) {
    const HostSupport support = DefaultHostTables().ClassifyLink(link);
    return THostSupport{support == HostSupport::Supported, support == HostSupport::Unsupported};
}

} // namespace bvlc
