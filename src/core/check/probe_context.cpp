#include "core/check/probe_context.h"

namespace bvlc {

TProbeContext::TProbeContext(const TNetworkSettings& settings, CURLSH* share)
    : mega_(settings.Mega), hosterRules_(settings.HosterRules) {
    for (const std::string& entry : settings.Resolve)
        AppendToList(resolve_, entry);
    transfer_.caFile = settings.CaFile;
    transfer_.resolve = resolve_.get();
    transfer_.share = share;
    transfer_.privateAddresses = settings.PrivateAddresses;
}

} // namespace bvlc

namespace bvlc {

std::shared_ptr<const HosterRuleSet> TProbeContext::HosterRules() const {
    return hosterRules_ ? hosterRules_ : currentHosterRules();
}

} // namespace bvlc
