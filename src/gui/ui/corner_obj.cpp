#include "gui/ui/corner_obj.h"

#include "gui/ui/corner_mark.h"

namespace bvlc {

void TCornerObj::SetColor(const QColor& color) {
    FColor = color;
    LayOut();
}

void TCornerObj::SetPosition(CornerPoint position) {
    FPosition = position;
    LayOut();
}

void TCornerObj::SetSize(CornerPoint size) {
    FSize = size;
    LayOut();
}

void TCornerObj::SetMaxX(std::int32_t maxX) {
    FMaxX = maxX;
    LayOut();
}

void TCornerObj::SetMaxY(std::int32_t maxY) {
    FMaxY = maxY;
    LayOut();
}

void TCornerObj::SetOpacity(int opacity) {
    FOpacity = opacity;
    LayOut();
}

void TCornerObj::SetVisible(bool visible) {
    FVisible = visible;
    LayOut();
}

bool TCornerObj::Shrink() {
    const bool shrinking = ShrinkCornerBox(FSize);
    LayOut();
    return shrinking;
}

void TCornerObj::LayOut() {
    // All four marks share one size; the first one present gives it.
    for (TCornerMark* mark : {FMarks.topLeft, FMarks.topRight, FMarks.bottomRight, FMarks.bottomLeft}) {
        if (!mark)
            continue;
        const CornerMarkPositions positions =
            LayOutCornerMarks({FPosition, FSize, FMaxX, FMaxY}, {mark->width(), mark->height()});
        Place(FMarks.topLeft, positions.leftTop);
        Place(FMarks.topRight, positions.rightTop);
        Place(FMarks.bottomRight, positions.rightBottom);
        Place(FMarks.bottomLeft, positions.leftBottom);
        return;
    }
}

void TCornerObj::Place(TCornerMark* mark, CornerPoint topLeft) const {
    if (!mark)
        return;
    mark->move(topLeft.x, topLeft.y);
    mark->SetColor(FColor);
    mark->SetOpacity(FOpacity);
    mark->setVisible(FVisible);
}

} // namespace bvlc
