#include "gui/ui/corner_mark.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace bvlc {

TCornerMark::TCornerMark(CornerSide side, QWidget* parent) : QWidget(parent), FSide(side) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TCornerMark::SetColor(const QColor& color) {
    if (color == FColor)
        return;
    FColor = color;
    update();
}

void TCornerMark::SetOpacity(int opacity) {
    opacity = std::clamp(opacity, 0, 255);
    if (opacity == FOpacity)
        return;
    FOpacity = opacity;
    update();
}

void TCornerMark::paintEvent(QPaintEvent*) {
    // Drawn for the left-top corner in a unit square and mirrored for the others: a bar a ninth
    // of the side wide, arms half the side long, a rounded outer corner a quarter in from the
    // image's outer corner.
    const qreal bar = 1.0 / 9.0;
    const qreal inset = 0.25;
    const qreal arm = 0.5;
    const qreal radius = bar * 1.5;
    QPainterPath path;
    path.moveTo(inset, inset + arm);
    path.lineTo(inset, inset + radius);
    path.quadTo(inset, inset, inset + radius, inset);
    path.lineTo(inset + arm, inset);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(FOpacity / 255.0);
    const bool mirrorX = FSide == CornerSide::RightTop || FSide == CornerSide::RightBottom;
    const bool mirrorY = FSide == CornerSide::RightBottom || FSide == CornerSide::LeftBottom;
    painter.translate(mirrorX ? width() : 0, mirrorY ? height() : 0);
    painter.scale(mirrorX ? -width() : width(), mirrorY ? -height() : height());
    QPen pen(FColor, bar);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawPath(path);
}

} // namespace bvlc
