#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// A proxy as a user names it: http://host:port or socks5://host:port, optionally with user@ or
// user:password@ before the host. Nothing for anything else. The text is kept whole for libcurl;
// no message may show it, since it may carry a password.
std::optional<std::string> parseProxyAddress(std::string_view text);

} // namespace bvlc
