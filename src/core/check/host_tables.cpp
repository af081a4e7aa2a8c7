#include "core/check/host_tables.h"

#include "core/check/ascii_case.h"
#include "core/check/url_parts.h"

#include <algorithm>

namespace bvlc {

namespace {

constexpr std::string_view kSupportedHosts[] = {
    kRapidgatorDomains[0], kRapidgatorDomains[1], "mega.nz",     "drive.google.com", "1fichier.com",
    "nitroflare.com",      "turbobit.net",        "katfile.com", "ddownload.com",    "filefactory.com",
};

constexpr std::string_view kUnsupportedHosts[] = {"uploaded.net", "uptobox.com"};

template <std::size_t N> void FillHosts(HostList& hosts, const std::string_view (&entries)[N]) {
    hosts.Clear();
    for (const auto entry : entries) {
        hosts.Add(entry);
    }
}

} // namespace

bool HostList::Add(std::string_view host) {
    std::string lowered = AsciiLower(host);
    const auto at = std::lower_bound(hosts_.begin(), hosts_.end(), lowered);
    if (lowered.empty() || (at != hosts_.end() && *at == lowered)) {
        return false;
    }
    hosts_.insert(at, std::move(lowered));
    return true;
}

bool HostList::Contains(std::string_view host) const {
    return std::binary_search(hosts_.begin(), hosts_.end(), AsciiLower(host));
}

void FillSupportedHosts(HostList& hosts) {
    FillHosts(hosts, kSupportedHosts);
}

void FillUnsupportedHosts(HostList& hosts) {
    FillHosts(hosts, kUnsupportedHosts);
}

HostTables::HostTables() {
    FillSupportedHosts(supported_);
    FillUnsupportedHosts(unsupported_);
}

HostSupport HostTables::Classify(std::string_view host) const {
    if (supported_.Contains(host)) {
        return HostSupport::Supported;
    }
    return unsupported_.Contains(host) ? HostSupport::Unsupported : HostSupport::Unknown;
}

HostSupport HostTables::ClassifyLink(std::string_view link) const {
    return Classify(GetUrlHost(link));
}

const HostTables& DefaultHostTables() {
    static const HostTables tables;
    return tables;
}

} // namespace bvlc
