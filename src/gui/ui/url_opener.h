#pragma once

#include <QString>
#include <QUrl>

// Opens web pages in the user's browser; anything that is not an http or https URL is refused.
namespace bvlc {

bool isWebUrl(const QUrl& url);

// False when the URL is not a web URL or the desktop could not open it.
bool openWebUrl(const QString& url);

} // namespace bvlc
