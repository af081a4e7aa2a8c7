#include "gui/ui/network_proxy.h"

#include "core/platform/environment.h"
#include "gui/ui/proxy_password.h"

#include <QNetworkProxyFactory>
#include <QUrl>

namespace bvlc {

namespace {

bool environmentNamesAProxy() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        if (!environmentValue(name).empty())
            return true;
    }
    return false;
}

std::optional<std::string> desktopProxy() {
    const QList<QNetworkProxy> answers = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QStringLiteral("https://example.com/"))));
    if (answers.isEmpty())
        return std::nullopt;
    const QNetworkProxy& proxy = answers.front();
    const ProxyMode mode = proxy.type() == QNetworkProxy::HttpProxy     ? ProxyMode::Http
                           : proxy.type() == QNetworkProxy::Socks5Proxy ? ProxyMode::Socks5
                                                                        : ProxyMode::System;
    if (mode == ProxyMode::System)
        return std::nullopt;
    const ProxySetting setting{mode, proxy.hostName().toStdString(), proxy.port(),
                               proxy.user().toStdString()};
    return proxyOfSetting(setting, proxy.password().toStdString()).proxy;
}

} // namespace

StoredProxy windowProxy() {
    const ProxySetting setting = readProxySetting();
    if (setting.mode == ProxyMode::System)
        return {environmentNamesAProxy() ? std::nullopt : desktopProxy(), std::nullopt};
    const bool needsPassword = !proxySchemeOf(setting.mode).empty() && !setting.user.empty();
    const QString password = needsPassword ? readProxyPassword().password : QString();
    return proxyOfSetting(setting, password.toStdString());
}

} // namespace bvlc
