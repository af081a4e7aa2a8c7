#include "core/update/stored_proxy.h"

#include "core/check/http/proxy_address.h"

namespace bvlc {

StoredProxy proxyOfSetting(const ProxySetting& setting, std::string_view password) {
    if (setting.mode == ProxyMode::System)
        return {};
    if (setting.mode == ProxyMode::None)
        return {std::string(), std::nullopt};
    auto address =
        proxyAddressOf({proxySchemeOf(setting.mode), setting.host, setting.port, setting.user, password});
    if (!address)
        return {std::nullopt, "the proxy in the settings (host \"" + setting.host + "\", port " +
                                  std::to_string(setting.port) + ") cannot be used"};
    return {std::move(address), std::nullopt};
}

} // namespace bvlc
