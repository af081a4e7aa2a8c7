#include "gui/ui/svg_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace bvlc {

TSvgImage::TSvgImage(const QString& file, QWidget* parent) : QWidget(parent), FRenderer(file) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TSvgImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    FRenderer.setAspectRatioMode(Qt::KeepAspectRatio);
    FRenderer.render(&painter, rect());
}

void TSvgImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace bvlc
