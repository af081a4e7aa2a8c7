#include "core/platform/connectivity.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace bvlc {

namespace {

constexpr std::uint32_t RouteUp = 0x0001;      // RTF_UP
constexpr std::uint32_t RouteGateway = 0x0002; // RTF_GATEWAY
constexpr std::uint32_t RouteReject = 0x0200;  // RTF_REJECT

std::optional<std::uint32_t> parseHex(const std::string& text, std::size_t digits) {
    std::uint32_t value = 0;
    const auto* end = text.data() + text.size();
    if (text.size() != digits || std::from_chars(text.data(), end, value, 16).ptr != end) {
        return std::nullopt;
    }
    return value;
}

bool allZeroHex(const std::string& text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; });
}

bool isHexText(const std::string& text, std::size_t digits) {
    return text.size() == digits &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

RouteEntry entryWith(std::string interfaceName, bool isDefault, std::uint32_t flags) {
    return RouteEntry{std::move(interfaceName), isDefault, (flags & RouteGateway) != 0,
                      (flags & RouteUp) != 0, (flags & RouteReject) != 0};
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, numbers in hex.
std::optional<RouteEntry> parseIpv4Route(const std::string& line) {
    std::istringstream fields(line);
    std::string name, destination, gateway, flags, refCount, use, metric, mask;
    if (!(fields >> name >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) {
        return std::nullopt;
    }
    const auto flagBits = parseHex(flags, 4);
    if (!flagBits || !isHexText(destination, 8) || !isHexText(mask, 8)) {
        return std::nullopt;
    }
    return entryWith(name, allZeroHex(destination, 8) && allZeroHex(mask, 8), *flagBits);
}

// destination prefix-length source prefix-length next-hop metric refcount use flags interface.
std::optional<RouteEntry> parseIpv6Route(const std::string& line) {
    std::istringstream fields(line);
    std::string destination, prefixLength, source, sourceLength, nextHop, metric, refCount, use, flags, name;
    if (!(fields >> destination >> prefixLength >> source >> sourceLength >> nextHop >> metric >> refCount >>
          use >> flags >> name)) {
        return std::nullopt;
    }
    const auto flagBits = parseHex(flags, 8);
    if (!flagBits || !isHexText(destination, 32) || !parseHex(prefixLength, 2)) {
        return std::nullopt;
    }
    return entryWith(name, allZeroHex(destination, 32) && allZeroHex(prefixLength, 2), *flagBits);
}

template <class Parse> std::vector<RouteEntry> readRoutes(const std::filesystem::path& file, Parse parse) {
    std::vector<RouteEntry> routes;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (auto route = parse(line)) {
            routes.push_back(std::move(*route));
        }
    }
    return routes;
}

bool isUsable(const RouteEntry& route) {
    return route.up && !route.reject && route.interfaceName != "lo";
}

bool countsAsConnected(const InterfaceAddress& address) {
    return address.interfaceUp && !address.loopbackInterface;
}

std::uint32_t familyLevel(AddressFamily family, const std::vector<RouteEntry>& routes,
                          const std::vector<InterfaceAddress>& addresses) {
    const bool ipv4 = family == AddressFamily::Ipv4;
    const auto hasRoutableAddress = [&](const std::string& interfaceName) {
        return std::any_of(addresses.begin(), addresses.end(), [&](const InterfaceAddress& address) {
            return address.family == family && countsAsConnected(address) && isRoutable(address) &&
                   (interfaceName.empty() || address.interfaceName == interfaceName);
        });
    };
    const auto hasRoute = [&](auto predicate) {
        return std::any_of(routes.begin(), routes.end(), [&](const RouteEntry& route) {
            return isUsable(route) && predicate(route) && hasRoutableAddress(route.interfaceName);
        });
    };
    if (!hasRoutableAddress({})) {
        return ipv4 ? NlmConnectivityIpv4NoTraffic : NlmConnectivityIpv6NoTraffic;
    }
    if (hasRoute([](const RouteEntry& route) { return route.isDefault; })) {
        return ipv4 ? NlmConnectivityIpv4Internet : NlmConnectivityIpv6Internet;
    }
    if (hasRoute([](const RouteEntry& route) { return route.viaGateway; })) {
        return ipv4 ? NlmConnectivityIpv4LocalNetwork : NlmConnectivityIpv6LocalNetwork;
    }
    return ipv4 ? NlmConnectivityIpv4Subnet : NlmConnectivityIpv6Subnet;
}

struct IfAddrsDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};

} // namespace

std::vector<RouteEntry> readIpv4Routes(const std::filesystem::path& file) {
    return readRoutes(file, parseIpv4Route);
}

std::vector<RouteEntry> readIpv6Routes(const std::filesystem::path& file) {
    return readRoutes(file, parseIpv6Route);
}

bool isRoutable(const InterfaceAddress& address) {
    const auto& b = address.bytes;
    if (address.family == AddressFamily::Ipv4) {
        const bool unspecified = b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0;
        return !unspecified && b[0] != 127 && !(b[0] == 169 && b[1] == 254);
    }
    const bool zeroUpTo15 = std::all_of(b.begin(), b.end() - 1, [](std::uint8_t byte) { return byte == 0; });
    const bool unspecifiedOrLoopback = zeroUpTo15 && (b[15] == 0 || b[15] == 1);
    const bool linkLocal = b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
    return !unspecifiedOrLoopback && !linkLocal;
}

std::vector<InterfaceAddress> listInterfaceAddresses() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) {
        return {};
    }
    std::unique_ptr<ifaddrs, IfAddrsDeleter> list(raw);
    std::vector<InterfaceAddress> addresses;
    for (const ifaddrs* entry = raw; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr) {
            continue;
        }
        InterfaceAddress address;
        address.interfaceName = entry->ifa_name;
        address.interfaceUp = (entry->ifa_flags & IFF_UP) != 0;
        address.loopbackInterface = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        if (entry->ifa_addr->sa_family == AF_INET) {
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&ipv4->sin_addr), 4, address.bytes.begin());
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            address.family = AddressFamily::Ipv6;
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&ipv6->sin6_addr), 16, address.bytes.begin());
        } else {
            continue;
        }
        addresses.push_back(std::move(address));
    }
    return addresses;
}

std::uint32_t connectivityFrom(const std::vector<RouteEntry>& ipv4Routes,
                               const std::vector<RouteEntry>& ipv6Routes,
                               const std::vector<InterfaceAddress>& addresses) {
    if (std::none_of(addresses.begin(), addresses.end(), countsAsConnected)) {
        return 0;
    }
    return familyLevel(AddressFamily::Ipv4, ipv4Routes, addresses) |
           familyLevel(AddressFamily::Ipv6, ipv6Routes, addresses);
}

std::uint32_t getNetworkConnectivity(const ConnectivitySources& sources) {
    const auto addresses = sources.listAddresses ? sources.listAddresses() : std::vector<InterfaceAddress>{};
    return connectivityFrom(readIpv4Routes(sources.ipv4RouteFile), readIpv6Routes(sources.ipv6RouteFile),
                            addresses);
}

} // namespace bvlc
