#include "gui/support/url_capture.h"

#include <QDesktopServices>

namespace bvlc::test {

namespace {

constexpr const char* CapturedSchemes[] = {"http", "https", "file", "ssh"};

} // namespace

UrlCapture::UrlCapture() {
    for (const char* scheme : CapturedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCapture::~UrlCapture() {
    for (const char* scheme : CapturedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlCapture::open(const QUrl& url) {
    opened.append(url);
}

} // namespace bvlc::test
