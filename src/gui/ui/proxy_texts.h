#pragma once

#include "core/settings/interface_language.h"

#include <QStringView>

namespace bvlc {

// The proxy part of Preferences.
struct ProxyTexts {
    QStringView proxy;
    QStringView system; // the environment's and the desktop's proxy settings
    QStringView none;
    QStringView http;
    QStringView socks5;
    QStringView host;
    QStringView port;
    QStringView user;
    QStringView password;
    QStringView inSecretStore;
    QStringView noSecretStore; // followed by the store's own reason
};

const ProxyTexts& proxyTextsFor(InterfaceLanguage language);

} // namespace bvlc
