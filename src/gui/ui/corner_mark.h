#pragma once

#include <QColor>
#include <QWidget>

// One L-shaped drop-zone corner mark, drawn as a vector shape in a single colour.
namespace bvlc {

enum class CornerSide { LeftTop, RightTop, RightBottom, LeftBottom };

class CornerMark : public QWidget {
    Q_OBJECT
public:
    CornerMark(CornerSide side, QWidget* parent = nullptr);

    CornerSide side() const { return m_side; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int opacity() const { return m_opacity; }
    void setOpacity(int opacity); // 0 to 255

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CornerSide m_side;
    QColor m_color = Qt::gray;
    int m_opacity = 255;
};

} // namespace bvlc
