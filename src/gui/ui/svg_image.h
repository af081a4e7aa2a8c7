#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A vector picture scaled to the widget; it reports clicks, for pictures that act as links.
namespace bvlc {

class SvgImage : public QWidget {
    Q_OBJECT
public:
    explicit SvgImage(const QString& file, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QSvgRenderer m_renderer;
};

} // namespace bvlc
