#include "cli/settings_proxy.h"

#include "cli/proxy_secret.h"
#include "core/platform/environment.h"

namespace bvlc::cli {

SettingsProxy proxyFromSettings() {
    const ProxySetting setting = readProxySetting();
    std::string password;
    std::optional<std::string> notice;
    if (!proxySchemeOf(setting.mode).empty() && !setting.user.empty()) {
        if (const std::string_view given = environmentValue("BVLC_PROXY_PASSWORD"); !given.empty()) {
            password = given;
        } else {
            SecretLookup found = lookUpProxyPassword();
            if (found.password)
                password = std::move(*found.password);
            else
                notice = "no password for the proxy's user: " + found.error.value_or(std::string()) +
                         "; the proxy is asked with the user alone";
        }
    }
    return {proxyOfSetting(setting, password), std::move(notice)};
}

} // namespace bvlc::cli
