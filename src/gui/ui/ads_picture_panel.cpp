/*
 * Decodes and scales the picture once, in the constructor, so painting only centres and draws it;
 * left clicks are passed on as a signal.
 */
#include "gui/ui/ads_picture_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace bvlc {

namespace {

QImage decodeScaled(std::span<const std::uint8_t> bytes, QSize size) {
    QImage decoded;
    // The format is recognised from the data itself.
    if (!decoded.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) {
        return {};
    }
    // A 200 by 100 picture in a 100 by 100 panel becomes 100 by 50, and paintEvent then draws it
    // 25 pixels down.
    return decoded.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

AdsPicturePanel::AdsPicturePanel(QWidget* parent, QSize size, std::span<const std::uint8_t> pictureBytes)
    : QWidget(parent), m_picture(decodeScaled(pictureBytes, size)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    // Tells Qt not to clear the background, so paintEvent must fill the whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AdsPicturePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (!m_picture.isNull()) {
        const QPoint topLeft((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
        painter.drawImage(topLeft, m_picture);
    }
}

void AdsPicturePanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // A press inside can be released outside, as Qt keeps sending the mouse to the pressed widget;
    // such a release is dropped.
    if (event->button() == Qt::LeftButton && rect().contains(position)) {
        emit clicked(position);
    }
}

} // namespace bvlc
