#pragma once

#include <string>
#include <string_view>

// The proxy a user chose in Preferences, as the settings store keeps it. The password is no part
// of it: it lives in the desktop's secret store.
namespace bvlc {

enum class ProxyMode { System, None, Http, Socks5 };

struct ProxySetting {
    ProxyMode mode = ProxyMode::System;
    std::string host;
    int port = 8080;
    std::string user; // empty: the proxy asks for no password
};

ProxySetting readProxySetting();
bool writeProxySetting(const ProxySetting& proxy);

// The URL scheme of a proxy of its own ("http", "socks5"); empty for System and None.
std::string_view proxySchemeOf(ProxyMode mode);

// Where the window and bvlc-check keep the proxy's password in the desktop's secret store
// (QtKeychain's service and key, which bvlc-check reads through libsecret).
inline constexpr std::string_view ProxySecretService = "Brantevo Link Checker";
inline constexpr std::string_view ProxySecretKey = "ProxyPassword";

} // namespace bvlc
