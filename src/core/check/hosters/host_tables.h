#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

// Which file hosts the checker can tell a live link from a dead one on.
namespace bvlc {

// The Rapidgator hoster's two domains; its links get a header rule of their own.
inline constexpr std::array<std::string_view, 2> RapidgatorDomains = {"rapidgator.net", "rg.to"};

// A sorted list of whole host names, compared ignoring ASCII letter case.
class HostList {
public:
    // False, and nothing added, when the host is there already (in any letter case) or empty.
    bool add(std::string_view host);
    void clear() { m_hosts.clear(); }
    bool contains(std::string_view host) const;
    std::size_t size() const { return m_hosts.size(); }
    // Lower-cased, in sorted order.
    const std::vector<std::string>& entries() const { return m_hosts; }

private:
    std::vector<std::string> m_hosts;
};

// Each empties the list and adds its entries: ten hosts whose link status the checker detects,
// two whose status it cannot detect.
void fillSupportedHosts(HostList& hosts);
void fillUnsupportedHosts(HostList& hosts);

enum class HostSupport { Supported, Unsupported, Unknown };

// Both tables, filled on construction and read-only afterwards (safe to share between threads).
class HostTables {
public:
    HostTables();
    // The whole host must match: "www.mega.nz" is unknown.
    HostSupport classify(std::string_view host) const;
    // Classifies the host of a link text (getUrlHost).
    HostSupport classifyLink(std::string_view link) const;
    const HostList& supported() const { return m_supported; }
    const HostList& unsupported() const { return m_unsupported; }

private:
    HostList m_supported;
    HostList m_unsupported;
};

// The process's tables, built on first use.
const HostTables& defaultHostTables();

} // namespace bvlc
