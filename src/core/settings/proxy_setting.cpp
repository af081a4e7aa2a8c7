#include "core/settings/proxy_setting.h"

#include "core/settings/settings_table.h"

namespace bvlc {

ProxySetting readProxySetting() {
    return {static_cast<ProxyMode>(readSetting(setting::ProxyMode)), readSetting(setting::ProxyHost),
            readSetting(setting::ProxyPort), readSetting(setting::ProxyUser)};
}

bool writeProxySetting(const ProxySetting& proxy) {
    return writeSetting(setting::ProxyMode, static_cast<std::int32_t>(proxy.mode)) &&
           writeSetting(setting::ProxyHost, proxy.host) && writeSetting(setting::ProxyPort, proxy.port) &&
           writeSetting(setting::ProxyUser, proxy.user);
}

std::string_view proxySchemeOf(ProxyMode mode) {
    switch (mode) {
    case ProxyMode::Http:
        return "http";
    case ProxyMode::Socks5:
        return "socks5";
    case ProxyMode::System:
    case ProxyMode::None:
        break;
    }
    return {};
}

} // namespace bvlc
