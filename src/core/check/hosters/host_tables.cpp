#include "core/check/hosters/host_tables.h"

#include "core/check/http/url_parts.h"
#include "core/text/ascii_case.h"

#include <algorithm>

namespace bvlc {

namespace {

constexpr std::string_view SupportedHosts[] = {
    RapidgatorDomains[0], RapidgatorDomains[1], "mega.nz",     "drive.google.com", "1fichier.com",
    "nitroflare.com",     "turbobit.net",       "katfile.com", "ddownload.com",    "filefactory.com",
};

constexpr std::string_view UnsupportedHosts[] = {"uploaded.net", "uptobox.com"};

template <std::size_t N> void fillHosts(HostList& hosts, const std::string_view (&entries)[N]) {
    hosts.clear();
    for (const auto entry : entries) {
        hosts.add(entry);
    }
}

} // namespace

bool HostList::add(std::string_view host) {
    std::string lowered = asciiLower(host);
    const auto at = std::lower_bound(m_hosts.begin(), m_hosts.end(), lowered);
    if (lowered.empty() || (at != m_hosts.end() && *at == lowered)) {
        return false;
    }
    m_hosts.insert(at, std::move(lowered));
    return true;
}

bool HostList::contains(std::string_view host) const {
    return std::binary_search(m_hosts.begin(), m_hosts.end(), asciiLower(host));
}

void fillSupportedHosts(HostList& hosts) {
    fillHosts(hosts, SupportedHosts);
}

void fillUnsupportedHosts(HostList& hosts) {
    fillHosts(hosts, UnsupportedHosts);
}

HostTables::HostTables() {
    fillSupportedHosts(m_supported);
    fillUnsupportedHosts(m_unsupported);
}

HostSupport HostTables::classify(std::string_view host) const {
    if (m_supported.contains(host)) {
        return HostSupport::Supported;
    }
    return m_unsupported.contains(host) ? HostSupport::Unsupported : HostSupport::Unknown;
}

HostSupport HostTables::classifyLink(std::string_view link) const {
    return classify(getUrlHost(link));
}

const HostTables& defaultHostTables() {
    static const HostTables Tables;
    return Tables;
}

} // namespace bvlc
