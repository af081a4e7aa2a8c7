#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// A proxy as a user names it: http://host:port or socks5://host:port, optionally with user@ or
// user:password@ before the host. Nothing for anything else. The text is kept whole for libcurl;
// no message may show it, since it may carry a password.
std::optional<std::string> parseProxyAddress(std::string_view text);

// A proxy named by its parts, as Preferences keeps it; user and password may hold any character.
struct ProxyServer {
    std::string_view scheme; // "http" or "socks5"
    std::string_view host;   // a name, an IPv4 address or an IPv6 address with or without brackets
    int port = 0;
    std::string_view user;     // empty: no user and no password
    std::string_view password; // empty: the user alone
};

// The address parseProxyAddress accepts for `server`, user and password percent-encoded; nothing
// when a part cannot be used (an empty or malformed host, a port outside 1…65535).
std::optional<std::string> proxyAddressOf(const ProxyServer& server);

} // namespace bvlc
