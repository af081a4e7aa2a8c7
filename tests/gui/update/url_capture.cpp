#include "gui/update/url_capture.h"

namespace bvlc::test {

UrlCapture::UrlCapture() {
    QDesktopServices::setUrlHandler("http", this, "open");
    QDesktopServices::setUrlHandler("https", this, "open");
}

UrlCapture::~UrlCapture() {
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
}

void UrlCapture::open(const QUrl& url) {
    opened.push_back(url);
}

} // namespace bvlc::test
