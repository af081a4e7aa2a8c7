#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Connectivity as the Windows Network List Manager reports it (NLM_CONNECTIVITY bits), worked out
// from the kernel's routing tables and the interfaces' addresses. Per address family exactly one
// level is reported:
//   no traffic    - no up, non-loopback interface has a routable address of the family
//                   (loopback, link-local 169.254/16 and fe80::/10 addresses do not count);
//   internet      - such an interface also carries a usable default route of the family;
//   local network - it carries no default route but a usable route through a gateway;
//   subnet        - it only reaches its own subnets.
// A route is usable when it is up, not a reject route (flag 0x200) and not on "lo". With no up,
// non-loopback interface holding any address at all the result is 0 (disconnected).
namespace bvlc {

inline constexpr std::uint32_t NlmConnectivityIpv4NoTraffic = 0x0001;
inline constexpr std::uint32_t NlmConnectivityIpv6NoTraffic = 0x0002;
inline constexpr std::uint32_t NlmConnectivityIpv4Subnet = 0x0010;
inline constexpr std::uint32_t NlmConnectivityIpv4LocalNetwork = 0x0020;
inline constexpr std::uint32_t NlmConnectivityIpv4Internet = 0x0040;
inline constexpr std::uint32_t NlmConnectivityIpv6Subnet = 0x0100;
inline constexpr std::uint32_t NlmConnectivityIpv6LocalNetwork = 0x0200;
inline constexpr std::uint32_t NlmConnectivityIpv6Internet = 0x0400;

enum class AddressFamily { Ipv4, Ipv6 };

// One line of /proc/net/route or /proc/net/ipv6_route, as far as connectivity cares.
struct RouteEntry {
    std::string interfaceName;
    bool isDefault = false; // destination and prefix length 0
    bool viaGateway = false;
    bool up = false;
    bool reject = false;
};

// Lines that do not parse (the header among them) are skipped; a missing file gives no routes.
std::vector<RouteEntry> readIpv4Routes(const std::filesystem::path& file);
std::vector<RouteEntry> readIpv6Routes(const std::filesystem::path& file);

struct InterfaceAddress {
    std::string interfaceName;
    AddressFamily family = AddressFamily::Ipv4;
    std::array<std::uint8_t, 16> bytes{}; // network order; IPv4 uses the first four
    bool interfaceUp = false;
    bool loopbackInterface = false;
};

// Not loopback, link-local or unspecified.
bool isRoutable(const InterfaceAddress& address);

// The system's interface addresses (getifaddrs); empty when they cannot be listed.
std::vector<InterfaceAddress> listInterfaceAddresses();

std::uint32_t connectivityFrom(const std::vector<RouteEntry>& ipv4Routes,
                               const std::vector<RouteEntry>& ipv6Routes,
                               const std::vector<InterfaceAddress>& addresses);

// Where the facts come from; tests point these at fixtures.
struct ConnectivitySources {
    std::filesystem::path ipv4RouteFile = "/proc/net/route";
    std::filesystem::path ipv6RouteFile = "/proc/net/ipv6_route";
    std::function<std::vector<InterfaceAddress>()> listAddresses = listInterfaceAddresses;
};

// The NLM_CONNECTIVITY bits, read afresh on every call.
std::uint32_t getNetworkConnectivity(const ConnectivitySources& sources = {});

// The IPv4-Internet or the IPv6-Internet bit is set.
inline bool hasInternet(std::uint32_t connectivity) {
    return (connectivity & (NlmConnectivityIpv4Internet | NlmConnectivityIpv6Internet)) != 0;
}
inline bool hasInternetConnectivity(const ConnectivitySources& sources = {}) {
    return hasInternet(getNetworkConnectivity(sources));
}

} // namespace bvlc
