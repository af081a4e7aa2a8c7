/*
 * Places four marks around a centred box inside an area, and shrinks that box tick by tick.
 */
#include "core/layout/corner_layout.h"

#include <algorithm>

namespace bvlc {

CornerMarkPositions layOutCornerMarks(const CornerBox& box, CornerPoint markSize) {
    const std::int32_t left = std::max(box.position.x - box.size.x / 2, 0);
    const std::int32_t top = std::max(box.position.y - box.size.y / 2, 0);
    // The mark's own width comes off both bounds, since positions are top-left corners.
    const std::int32_t right = std::min(box.position.x + box.size.x / 2 - markSize.x, box.maxX - markSize.x);
    const std::int32_t bottom = std::min(box.position.y + box.size.y / 2 - markSize.y, box.maxY - markSize.y);
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

namespace {

std::int32_t shrinkTowards(std::int32_t length, std::int32_t resting) {
    if (length <= resting)
        return length;
    // An excess of 80 loses 10; an excess of 5 would lose 0 by integer division, so the minimum of
    // 1 keeps it moving.
    return length - std::max((length - resting) / 8, 1);
}

} // namespace

bool shrinkCornerBox(CornerPoint& size) {
    size.x = shrinkTowards(size.x, CornerRestingSize.x);
    size.y = shrinkTowards(size.y, CornerRestingSize.y);
    if (size.x <= CornerRestingSize.x && size.y <= CornerRestingSize.y) {
        // Also lifts a side that began below its resting length.
        size = CornerRestingSize;
        return false;
    }
    return true;
}

} // namespace bvlc
