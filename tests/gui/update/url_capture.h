#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <vector>

namespace bvlc::test {

// Takes the place of the desktop's browser for http, https and file URLs while it lives.
class UrlCapture : public QObject {
    Q_OBJECT
public:
    UrlCapture();
    ~UrlCapture() override;
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url);
};

} // namespace bvlc::test
