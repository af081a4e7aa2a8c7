#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A vector picture scaled to the widget; it reports clicks, for pictures that act as links.
namespace bvlc {

class TSvgImage : public QWidget {
    Q_OBJECT
public:
    explicit TSvgImage(const QString& file, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer FRenderer;
};

} // namespace bvlc
