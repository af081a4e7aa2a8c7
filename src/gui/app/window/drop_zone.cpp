#include "gui/app/window/drop_zone.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace bvlc {

SvgPicture::SvgPicture(const QString& resourcePath, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_renderer(resourcePath), m_colour(colour) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SvgPicture::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    m_drawn = QImage();
    update();
}

void SvgPicture::paintEvent(QPaintEvent*) {
    const int side = std::min(width(), height());
    if (side <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const int pixels = static_cast<int>(std::ceil(side * ratio));
    if (m_drawn.width() != pixels || m_drawn.devicePixelRatio() != ratio) {
        m_drawn = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        m_drawn.fill(Qt::transparent);
        QPainter picture(&m_drawn);
        picture.setRenderHint(QPainter::Antialiasing);
        m_renderer.render(&picture, QRectF(0, 0, pixels, pixels));
        // The drawing's own colours give way to one: only its shape is kept.
        picture.setCompositionMode(QPainter::CompositionMode_SourceIn);
        picture.fillRect(m_drawn.rect(), m_colour);
        picture.end();
        m_drawn.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawImage(QPointF((width() - side) / 2.0, (height() - side) / 2.0), m_drawn);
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
