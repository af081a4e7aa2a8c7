#pragma once

#include <string_view>

namespace bvlc {

// Which requests into the local network a run refuses, judged on the address each request is
// actually sent to (so a name that resolves to a private address counts as well).
enum class PrivateAddressRule {
    Allow,             // request every address
    RefuseAfterPublic, // refuse a redirect that leaves a public address for a private one
    RefuseAll,         // refuse every private address, links given directly too
};

// Loopback, private (10/8, 172.16/12, 192.168/16, fc00::/7), link-local (169.254/16, fe80::/10),
// carrier-grade NAT (100.64/10) and unspecified addresses. An IPv6 address that embeds an IPv4 one
// (::ffff:a.b.c.d, ::a.b.c.d, NAT64 64:ff9b::a.b.c.d, 6to4 2002:AABB:CCDD::) counts as that IPv4
// address; the local NAT64 prefix 64:ff9b:1::/48 counts as local. A text
// that is no address counts as local, so that a refusal never lets an unknown address through.
bool isLocalNetworkAddress(std::string_view address);

} // namespace bvlc
