#pragma once

#include "core/layout/corner_layout.h"

#include <QColor>

class QWidget;

// Places the four drop-zone corner marks around a box; every property write lays them out
// again at once.
namespace bvlc {

class TCornerMark;

// The four marks; they belong to the window, the corner object only places them.
struct CornerMarks {
    TCornerMark* topLeft = nullptr;
    TCornerMark* topRight = nullptr;
    TCornerMark* bottomRight = nullptr;
    TCornerMark* bottomLeft = nullptr;
};

class TCornerObj {
public:
    explicit TCornerObj(const CornerMarks& marks) : FMarks(marks) {}

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    CornerPoint Position() const { return FPosition; }
    void SetPosition(CornerPoint position);
    CornerPoint Size() const { return FSize; }
    void SetSize(CornerPoint size);
    std::int32_t MaxX() const { return FMaxX; }
    void SetMaxX(std::int32_t maxX);
    std::int32_t MaxY() const { return FMaxY; }
    void SetMaxY(std::int32_t maxY);
    int Opacity() const { return FOpacity; }
    void SetOpacity(int opacity);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    // One tick of the shrink animation; false once the box rests at its final size.
    bool Shrink();

    void LayOut();

private:
    void Place(TCornerMark* mark, CornerPoint topLeft) const;

    CornerMarks FMarks;
    CornerPoint FSize;
    CornerPoint FPosition;
    bool FVisible = false;
    QColor FColor;
    std::int32_t FMaxX = 0;
    std::int32_t FMaxY = 0;
    int FOpacity = 255;
};

} // namespace bvlc
