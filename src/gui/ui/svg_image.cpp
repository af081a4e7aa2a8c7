/*
 * Paints an SVG file as large as the widget allows without distorting it, and reports left clicks.
 */
#include "gui/ui/svg_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace bvlc {

SvgImage::SvgImage(const QString& file, QWidget* parent) : QWidget(parent), m_renderer(file) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void SvgImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    m_renderer.render(&painter, rect());
}

void SvgImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // The widget that was pressed also gets a release outside its area, so dragging off the
    // picture before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace bvlc
