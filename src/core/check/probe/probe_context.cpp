#include "core/check/probe/probe_context.h"

namespace bvlc {

ProbeContext::ProbeContext(const NetworkSettings& settings, CURLSH* share)
    : m_mega(settings.mega), m_hosterRules(settings.hosterRules) {
    for (const std::string& entry : settings.resolve)
        appendToList(m_resolve, entry);
    m_transfer.caFile = settings.caFile;
    m_transfer.proxy = settings.proxy;
    m_transfer.resolve = m_resolve.get();
    m_transfer.share = share;
    m_transfer.privateAddresses = settings.privateAddresses;
}

} // namespace bvlc

namespace bvlc {

std::shared_ptr<const HosterRuleSet> ProbeContext::hosterRules() const {
    return m_hosterRules ? m_hosterRules : currentHosterRules();
}

} // namespace bvlc
