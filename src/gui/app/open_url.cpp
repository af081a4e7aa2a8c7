#include "gui/app/open_url.h"

#include <QDesktopServices>
#include <QUrl>

namespace bvlc {

bool OpenUrl(const QString& url) {
    const QUrl parsed(url.trimmed(), QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    QDesktopServices::openUrl(parsed);
    return true;
}

} // namespace bvlc
