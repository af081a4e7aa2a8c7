#include "gui/ui/corner_mark.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace bvlc {

CornerMark::CornerMark(CornerSide side, QWidget* parent) : QWidget(parent), m_side(side) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CornerMark::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void CornerMark::setOpacity(int opacity) {
    opacity = std::clamp(opacity, 0, 255);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

void CornerMark::paintEvent(QPaintEvent*) {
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
    painter.setOpacity(m_opacity / 255.0);
    const bool mirrorX = m_side == CornerSide::RightTop || m_side == CornerSide::RightBottom;
    const bool mirrorY = m_side == CornerSide::RightBottom || m_side == CornerSide::LeftBottom;
    painter.translate(mirrorX ? width() : 0, mirrorY ? height() : 0);
    painter.scale(mirrorX ? -width() : width(), mirrorY ? -height() : height());
    QPen pen(m_color, bar);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawPath(path);
}

} // namespace bvlc
