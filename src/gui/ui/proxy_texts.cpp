#include "gui/ui/proxy_texts.h"

#include "gui/ui/language_tables.h"

namespace bvlc {

namespace {

const ProxyTexts English{u"Proxy",
                         u"The system's",
                         u"None",
                         u"HTTP",
                         u"SOCKS5",
                         u"Host",
                         u"Port",
                         u"User",
                         u"Password",
                         u"The password is kept in the desktop's secret store.",
                         u"No secret store runs: the password is kept for this session only."};
const ProxyTexts German{u"Proxy",
                        u"Wie im System",
                        u"Keiner",
                        u"HTTP",
                        u"SOCKS5",
                        u"Host",
                        u"Port",
                        u"Benutzer",
                        u"Passwort",
                        u"Das Passwort wird im Schlüsselbund des Desktops aufbewahrt.",
                        u"Kein Schlüsselbund läuft: Das Passwort gilt nur für diese Sitzung."};

} // namespace

const ProxyTexts& proxyTextsFor(InterfaceLanguage language) {
    return isGerman(language) ? German : English;
}

} // namespace bvlc
