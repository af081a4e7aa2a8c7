#include "gui/ui/url_opener.h"

#include <QDesktopServices>

namespace bvlc {

bool IsWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool OpenWebUrl(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    return IsWebUrl(parsed) && QDesktopServices::openUrl(parsed);
}

} // namespace bvlc
