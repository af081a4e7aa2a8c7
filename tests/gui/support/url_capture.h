#pragma once

#include <QObject>
#include <QUrl>
#include <QVector>

namespace bvlc::test {

// Takes over opening http, https, file and ssh URLs for its life and records what would have opened.
class UrlCapture : public QObject {
    Q_OBJECT
public:
    UrlCapture();
    ~UrlCapture() override;

    QVector<QUrl> opened;

public slots:
    void open(const QUrl& url);
};

} // namespace bvlc::test
