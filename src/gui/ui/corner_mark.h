#pragma once

#include <QColor>
#include <QWidget>

// One L-shaped drop-zone corner mark, drawn as a vector shape in a single colour.
namespace bvlc {

enum class CornerSide { LeftTop, RightTop, RightBottom, LeftBottom };

class TCornerMark : public QWidget {
    Q_OBJECT
public:
    TCornerMark(CornerSide side, QWidget* parent = nullptr);

    CornerSide Side() const { return FSide; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    int Opacity() const { return FOpacity; }
    void SetOpacity(int opacity); // 0 to 255

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CornerSide FSide;
    QColor FColor = Qt::gray;
    int FOpacity = 255;
};

} // namespace bvlc
