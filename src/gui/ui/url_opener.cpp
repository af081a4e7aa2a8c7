#include "gui/ui/url_opener.h"

#include <QDesktopServices>

namespace bvlc {

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

bool openWebUrl(const QString& url) {
    // Tolerant: links as users paste them may hold blanks or unescaped characters.
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    return isWebUrl(parsed) && QDesktopServices::openUrl(parsed);
}

} // namespace bvlc
