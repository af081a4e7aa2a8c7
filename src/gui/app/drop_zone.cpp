#include "gui/app/drop_zone.h"

#include <QPainter>

namespace bvlc {

TSvgPicture::TSvgPicture(const QString& resourcePath, int opacity, QWidget* parent)
    : QWidget(parent), renderer_(resourcePath), opacity_(std::clamp(opacity, 0, 255)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSvgPicture::SetOpacity(int opacity) {
    opacity_ = std::clamp(opacity, 0, 255);
    update();
}

void TSvgPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity_ / 255.0);
    const int side = std::min(width(), height());
    renderer_.render(&painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

TDropZone::TDropZone(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dropZone"));
}

void TDropZone::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* child : filled_)
        child->setGeometry(rect());
    emit resized();
}

} // namespace bvlc
