#include "gui/ui/ads_picture_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace bvlc {

namespace {

QImage DecodeScaled(std::span<const std::uint8_t> bytes, QSize size) {
    QImage decoded;
    // The format is recognised from the data itself.
    if (!decoded.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) {
        return {};
    }
    return decoded.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TAdsPicturePanel::TAdsPicturePanel(QWidget* parent, QSize size, std::span<const std::uint8_t> pictureBytes)
    : QWidget(parent), picture_(DecodeScaled(pictureBytes, size)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAdsPicturePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    if (!picture_.isNull()) {
        const QPoint topLeft((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
        painter.drawImage(topLeft, picture_);
    }
}

void TAdsPicturePanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(position)) {
        emit clicked(position);
    }
}

} // namespace bvlc
