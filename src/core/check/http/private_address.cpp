#include "core/check/http/private_address.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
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

bool isLocalIpv6(const std::array<unsigned char, 16>& bytes) {
    const bool firstTenZero = [&] {
        for (int i = 0; i < 10; ++i)
            if (bytes[static_cast<std::size_t>(i)] != 0)
                return false;
        return true;
    }();
    if (firstTenZero && bytes[10] == 0xFF && bytes[11] == 0xFF) {
        const std::uint32_t v4 = (std::uint32_t{bytes[12]} << 24) | (std::uint32_t{bytes[13]} << 16) |
                                 (std::uint32_t{bytes[14]} << 8) | std::uint32_t{bytes[15]};
        return isLocalIpv4(v4);
    }
    bool allZeroToFifteen = firstTenZero;
    for (int i = 10; i < 15; ++i)
        allZeroToFifteen = allZeroToFifteen && bytes[static_cast<std::size_t>(i)] == 0;
    if (allZeroToFifteen && (bytes[15] == 0 || bytes[15] == 1))
        return true; // :: and ::1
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
