#include "gui/update/url_capture.h"

namespace bvlc::test {

namespace {

// file too, so that a test sees a local path that should never have been opened.
constexpr const char* CapturedSchemes[] = {"http", "https", "file"};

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
    opened.push_back(url);
}

} // namespace bvlc::test
