#include "gui/app/window/drop_zone.h"

#include <QPainter>

namespace bvlc {

SvgPicture::SvgPicture(const QString& resourcePath, int opacity, QWidget* parent)
    : QWidget(parent), m_renderer(resourcePath), m_opacity(std::clamp(opacity, 0, 255)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SvgPicture::setOpacity(int opacity) {
    m_opacity = std::clamp(opacity, 0, 255);
    update();
}

void SvgPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity / 255.0);
    const int side = std::min(width(), height());
    m_renderer.render(&painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

DropZone::DropZone(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dropZone"));
}

void DropZone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* child : m_filled)
        child->setGeometry(rect());
    emit resized();
}

} // namespace bvlc
