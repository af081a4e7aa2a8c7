/*
 * Feeds made-up route tables and address lists to getNetworkConnectivity and compares the bits it
 * returns. The route texts are put together per case and written to two files in a temporary
 * folder, while the addresses come in through the listAddresses callback, so the result does not
 * hang on the machine's own network. The last test alone asks the real system.
 */
#include "core/platform/connectivity.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <fstream>
#include <optional>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

constexpr const char* Ipv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
constexpr const char* Ipv4DefaultOnEth0 = "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
constexpr const char* Ipv4SubnetOnEth0 = "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
constexpr const char* Ipv4GatewayToOtherNet = "eth0\t0000000A\t0100A8C0\t0003\t0\t0\t0\t000000FF\t0\t0\t0\n";
constexpr const char* Ipv4DefaultOnLo = "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n";
constexpr const char* Ipv4DefaultOnEth1 = "eth1\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Destination and mask are those of a default route, but 0201 is up plus reject: matching packets
// are refused, so it must not count as a way out.
constexpr const char* Ipv4DefaultReject = "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n";

// Columns as in /proc/net/ipv6_route: destination and prefix length, source and prefix length,
// next hop, metric, two counters, flags, interface. All numbers are hexadecimal, so prefix length
// 40 is 64. An all-zero destination with length 00 is the default route.
constexpr const char* Ipv6DefaultOnEth0 =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 "
    "    eth0\n";
constexpr const char* Ipv6LinkLocalOnEth0 =
    "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 00000100 00000001 00000000 00000001 "
    "    eth0\n";
// By its destination this looks like a default route, but its flags hold the reject bit 200 and it
// sits on lo.
constexpr const char* Ipv6UnreachableOnLo =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200 "
    "      lo\n";
// Sits on eth0, unlike the entry above, so that only the reject bit in 00000201 can rule it out.
constexpr const char* Ipv6DefaultRejectOnEth0 = "00000000000000000000000000000000 00 "
                                                "00000000000000000000000000000000 00 "
                                                "00000000000000000000000000000000 00000400 00000001 00000000 "
                                                "00000201     eth0\n";

// The lines fail in different ways: no fields, too few fields, a destination or flags that are not
// hexadecimal, an IPv6 line cut short, blanks only. Both route files get the same text, so each
// reader also meets lines in the other's format.
constexpr const char* Malformed = "garbage\n"
                                  "eth0\t00000000\n"
                                  "eth0\tZZZZZZZZ\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                  "eth0\t00000000\t0100A8C0\tnope\t0\t0\t100\t00000000\t0\t0\t0\n"
                                  "00000000000000000000000000000000 00 short\n"
                                  "\n\t\t\n";

// A colon in the text picks IPv6, and the family must agree with what inet_pton writes: 16 bytes
// for IPv6, 4 for IPv4. The loopback mark follows from the name lo alone.
InterfaceAddress address(const std::string& interfaceName, const std::string& text, bool up = true) {
    InterfaceAddress address;
    address.interfaceName = interfaceName;
    address.interfaceUp = up;
    address.loopbackInterface = interfaceName == "lo";
    const bool ipv6 = text.find(':') != std::string::npos;
    address.family = ipv6 ? AddressFamily::Ipv6 : AddressFamily::Ipv4;
    inet_pton(ipv6 ? AF_INET6 : AF_INET, text.c_str(), address.bytes.data());
    return address;
}

const std::vector<InterfaceAddress> Loopback = {address("lo", "127.0.0.1"), address("lo", "::1")};

// Puts the loopback addresses after the given ones, so that the cases also show that loopback adds
// no bits of its own.
std::vector<InterfaceAddress> with(std::vector<InterfaceAddress> extra) {
    extra.insert(extra.end(), Loopback.begin(), Loopback.end());
    return extra;
}

struct Case {
    const char* label;
    std::optional<std::string> ipv4Routes; // nullopt: the file does not exist
    std::optional<std::string> ipv6Routes;
    std::vector<InterfaceAddress> addresses;
    // An IPv4 part and an IPv6 part, each worked out for its own family: 0x40 and 0x400 for a
    // usable default route, 0x20 for an IPv4 gateway route to another network, 0x10 and 0x100 for
    // a routable address without such a route, 0x1 and 0x2 when the family has at most a
    // link-local address. The whole is 0 when nothing but loopback is up.
    std::uint32_t expected;
};

TEST(Connectivity, FromRoutesAndAddresses) {
    const auto dualStack =
        with({address("eth0", "192.168.0.5"), address("eth0", "2001:db8::5"), address("eth0", "fe80::5")});
    // The IPv6 address is link-local only, so even with an IPv6 default route the IPv6 part is
    // 0x2.
    const auto ipv4Only = with({address("eth0", "192.168.0.5"), address("eth0", "fe80::5")});
    const std::string ipv4Default = std::string(Ipv4Header) + Ipv4DefaultOnEth0 + Ipv4SubnetOnEth0;
    const std::string ipv6Default =
        std::string(Ipv6DefaultOnEth0) + Ipv6LinkLocalOnEth0 + Ipv6UnreachableOnLo;
    // A default route counts only with a routable address on the same interface: with the route on
    // eth1 and the addresses on eth0, the IPv4 part stays 0x10.
    const Case cases[] = {
        {"dual stack", ipv4Default, ipv6Default, dualStack, 0x40 | 0x400},
        {"IPv4 only, IPv6 link-local", ipv4Default, ipv6Default, ipv4Only, 0x40 | 0x2},
        {"IPv6 only", Ipv4Header, ipv6Default, with({address("eth0", "2001:db8::5")}), 0x1 | 0x400},
        {"empty route files", "", "", dualStack, 0x10 | 0x100},
        {"missing route files", std::nullopt, std::nullopt, dualStack, 0x10 | 0x100},
        {"malformed route files", Malformed, Malformed, dualStack, 0x10 | 0x100},
        {"good line among malformed ones", std::string(Malformed) + Ipv4DefaultOnEth0,
         std::string(Malformed) + Ipv6DefaultOnEth0, dualStack, 0x40 | 0x400},
        {"default routes on lo only", std::string(Ipv4Header) + Ipv4DefaultOnLo + Ipv4SubnetOnEth0,
         Ipv6UnreachableOnLo, dualStack, 0x10 | 0x100},
        {"reject routes", std::string(Ipv4Header) + Ipv4DefaultReject, Ipv6DefaultRejectOnEth0, dualStack,
         0x10 | 0x100},
        {"gateway to another network", std::string(Ipv4Header) + Ipv4GatewayToOtherNet, "", dualStack,
         0x20 | 0x100},
        {"default route on an interface without an address", std::string(Ipv4Header) + Ipv4DefaultOnEth1, "",
         dualStack, 0x10 | 0x100},
        {"link-local addresses only", ipv4Default, ipv6Default,
         with({address("eth0", "169.254.3.4"), address("eth0", "fe80::5")}), 0x1 | 0x2},
        {"interface down", ipv4Default, ipv6Default,
         with({address("eth0", "192.168.0.5", false), address("eth0", "2001:db8::5", false)}), 0},
        {"loopback only", ipv4Default, ipv6Default, Loopback, 0},
        {"no addresses", ipv4Default, ipv6Default, {}, 0},
    };
    test::TempEnvironment environment;
    for (const auto& c : cases) {
        ConnectivitySources sources;
        sources.ipv4RouteFile = environment.root() / "route";
        sources.ipv6RouteFile = environment.root() / "ipv6_route";
        // Holds the case by reference, so sources must not be used beyond this round of the loop.
        sources.listAddresses = [&c] { return c.addresses; };
        for (const auto& [file, content] : {std::pair{sources.ipv4RouteFile, c.ipv4Routes},
                                            std::pair{sources.ipv6RouteFile, c.ipv6Routes}}) {
            // The cases share both paths, so the previous case's file has to go first; otherwise a
            // case with nullopt would read the routes of the one before. An empty string still
            // makes a file, which keeps "empty" apart from "missing".
            fs::remove(file);
            if (content) {
                std::ofstream(file) << *content;
            }
        }
        EXPECT_EQ(getNetworkConnectivity(sources), c.expected) << c.label;
    }
}

TEST(Connectivity, InternetMeansEitherInternetBit) {
    // Local bits give false even when joined, and they do not spoil an internet bit: 0x41 is 0x40
    // | 0x1 and gives true.
    const std::pair<std::uint32_t, bool> cases[] = {
        {0, false},   {0x1 | 0x2, false}, {0x10 | 0x20, false}, {0x100 | 0x200, false},
        {0x40, true}, {0x400, true},      {0x41, true},         {0x440, true},
    };
    for (const auto& [flags, expected] : cases) {
        EXPECT_EQ(hasInternet(flags), expected) << std::hex << flags;
    }
}

TEST(Connectivity, SystemInterfacesAreListedWithTheirLoopbackMark) {
    // Interfaces differ between machines, so claims are made for lo alone; a system that lists no
    // lo passes too.
    for (const auto& address : listInterfaceAddresses()) {
        if (address.interfaceName == "lo") {
            EXPECT_TRUE(address.loopbackInterface);
            EXPECT_FALSE(isRoutable(address));
        }
    }
}

} // namespace
} // namespace bvlc
