/*
 * Keeps a box, its limits and the look of the corner marks, and hands all of it to the marks
 * whenever one value changes. The setters and shrink store first and then call layOut, which gets
 * four positions from layOutCornerMarks and lets place apply them with colour, opacity and
 * visibility. Construction places nothing, so the marks keep their own state until the first such
 * call.
 */
#include "gui/ui/corner_obj.h"

#include "gui/ui/corner_mark.h"

namespace bvlc {

void CornerObj::setColor(const QColor& color) {
    m_color = color;
    layOut();
}

void CornerObj::setPosition(CornerPoint position) {
    m_position = position;
    layOut();
}

void CornerObj::setSize(CornerPoint size) {
    m_size = size;
    layOut();
}

void CornerObj::setMaxX(std::int32_t maxX) {
    m_maxX = maxX;
    layOut();
}

void CornerObj::setMaxY(std::int32_t maxY) {
    m_maxY = maxY;
    layOut();
}

void CornerObj::setOpacity(int opacity) {
    m_opacity = opacity;
    layOut();
}

void CornerObj::setVisible(bool visible) {
    m_visible = visible;
    layOut();
}

bool CornerObj::shrink() {
    const bool shrinking = shrinkCornerBox(m_size);
    // Also runs on the tick that ends the animation, so the marks show the final size.
    layOut();
    return shrinking;
}

void CornerObj::layOut() {
    // All four marks share one size; the first one present gives it.
    for (CornerMark* mark : {m_marks.topLeft, m_marks.topRight, m_marks.bottomRight, m_marks.bottomLeft}) {
        if (!mark)
            continue;
        const CornerMarkPositions positions =
            layOutCornerMarks({m_position, m_size, m_maxX, m_maxY}, {mark->width(), mark->height()});
        place(m_marks.topLeft, positions.leftTop);
        place(m_marks.topRight, positions.rightTop);
        place(m_marks.bottomRight, positions.rightBottom);
        place(m_marks.bottomLeft, positions.leftBottom);
        // One pass serves all four marks, so the loop stops at the first one present; with no
        // marks at all nothing happens.
        return;
    }
}

void CornerObj::place(CornerMark* mark, CornerPoint topLeft) const {
    if (!mark)
        return;
    mark->move(topLeft.x, topLeft.y);
    mark->setColor(m_color);
    mark->setOpacity(m_opacity);
    mark->setVisible(m_visible);
}

} // namespace bvlc
