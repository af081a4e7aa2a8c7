#pragma once

#include "core/settings/proxy_setting.h"

#include <optional>
#include <string>
#include <string_view>

// The proxy the settings ask for, as the network layer takes it. Here because update/ is the
// lowest room that sees both the settings and the HTTP layer, and its download uses it too.
namespace bvlc {

struct StoredProxy {
    // As NetworkSettings::proxy: none for the system's, empty for none, else the proxy's address
    // with the password in it (never to be shown).
    std::optional<std::string> proxy;
    // Set when a proxy of its own cannot be used (no host); says why without the password.
    std::optional<std::string> error;
};

StoredProxy proxyOfSetting(const ProxySetting& setting, std::string_view password);

} // namespace bvlc
