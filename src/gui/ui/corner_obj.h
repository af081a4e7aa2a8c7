#pragma once

#include "core/layout/corner_layout.h"

#include <QColor>

class QWidget;

// Places the four drop-zone corner marks around a box; every property write lays them out
// again at once.
namespace bvlc {

class CornerMark;

// The four marks; they belong to the window, the corner object only places them.
struct CornerMarks {
    CornerMark* topLeft = nullptr;
    CornerMark* topRight = nullptr;
    CornerMark* bottomRight = nullptr;
    CornerMark* bottomLeft = nullptr;
};

class CornerObj {
public:
    explicit CornerObj(const CornerMarks& marks) : m_marks(marks) {}

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    CornerPoint position() const { return m_position; }
    void setPosition(CornerPoint position);
    CornerPoint size() const { return m_size; }
    void setSize(CornerPoint size);
    std::int32_t maxX() const { return m_maxX; }
    void setMaxX(std::int32_t maxX);
    std::int32_t maxY() const { return m_maxY; }
    void setMaxY(std::int32_t maxY);
    int opacity() const { return m_opacity; }
    void setOpacity(int opacity);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // One tick of the shrink animation; false once the box rests at its final size.
    bool shrink();

    void layOut();

private:
    void place(CornerMark* mark, CornerPoint topLeft) const;

    CornerMarks m_marks;
    CornerPoint m_size;
    CornerPoint m_position;
    bool m_visible = false;
    QColor m_color;
    std::int32_t m_maxX = 0;
    std::int32_t m_maxY = 0;
    int m_opacity = 255;
};

} // namespace bvlc
