#include "core/check/http/private_address.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace bvlc {

namespace {

bool isLocalIpv4(std::uint32_t address) {
    struct Range {
        std::uint32_t network;
        int bits;
    };
    static constexpr std::array<Range, 8> Local{{
        {0x00000000, 8},  // "this network"
        {0x0A000000, 8},  // 10/8
        {0x7F000000, 8},  // loopback
        {0x64400000, 10}, // 100.64/10
        {0xA9FE0000, 16}, // link-local
        {0xAC100000, 12}, // 172.16/12
        {0xC0A80000, 16}, // 192.168/16
        {0xFFFFFFFF, 32}, // broadcast
    }};
    for (const Range& range : Local) {
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.bits);
        if ((address & mask) == range.network)
            return true;
    }
    return false;
}

std::uint32_t ipv4At(const std::array<unsigned char, 16>& bytes, std::size_t first) {
    return (std::uint32_t{bytes[first]} << 24) | (std::uint32_t{bytes[first + 1]} << 16) |
           (std::uint32_t{bytes[first + 2]} << 8) | std::uint32_t{bytes[first + 3]};
}

bool bytesAre(const std::array<unsigned char, 16>& bytes, std::size_t first,
              std::initializer_list<unsigned char> expected) {
    std::size_t at = first;
    for (const unsigned char byte : expected)
        if (bytes[at++] != byte)
            return false;
    return true;
}

// The forms that carry an IPv4 address inside (mapped, compatible, translated, NAT64, 6to4) reach
// that IPv4 host through a translator or the host's own stack, so they are judged as it.
std::optional<std::uint32_t> embeddedIpv4(const std::array<unsigned char, 16>& bytes) {
    if (bytesAre(bytes, 0, {0, 0, 0, 0, 0, 0, 0, 0}) &&
        (bytesAre(bytes, 8, {0, 0, 0, 0}) || bytesAre(bytes, 8, {0, 0, 0xFF, 0xFF}) ||
         bytesAre(bytes, 8, {0xFF, 0xFF, 0, 0})))
        return ipv4At(bytes, 12);
    if (bytesAre(bytes, 0, {0x00, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0}))
        return ipv4At(bytes, 12);
    if (bytesAre(bytes, 0, {0x20, 0x02}))
        return ipv4At(bytes, 2);
    return std::nullopt;
}

bool isLocalIpv6(const std::array<unsigned char, 16>& bytes) {
    if (const std::optional<std::uint32_t> v4 = embeddedIpv4(bytes))
        return isLocalIpv4(*v4);
    if (bytesAre(bytes, 0, {0x00, 0x64, 0xFF, 0x9B, 0x00, 0x01}))
        return true; // 64:ff9b:1::/48, the NAT64 prefix for a local network
    if ((bytes[0] & 0xFE) == 0xFC)
        return true;                                      // fc00::/7
    return bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80; // fe80::/10
}

} // namespace

bool isLocalNetworkAddress(std::string_view address) {
    const std::string text(address);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return isLocalIpv4(ntohl(v4.s_addr));
    std::array<unsigned char, 16> v6{};
    if (inet_pton(AF_INET6, text.c_str(), v6.data()) == 1)
        return isLocalIpv6(v6);
    return true;
}

} // namespace bvlc
