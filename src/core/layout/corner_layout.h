#pragma once

#include <cstdint>

// Where the four drop-zone corner marks stand around a centred box, and how the box shrinks
// from the whole client area down to its resting size.
namespace bvlc {

struct CornerPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const CornerPoint&, const CornerPoint&) = default;
};

// The resting size of the framed box, in physical pixels (it does not scale with the display).
inline constexpr CornerPoint CornerRestingSize{400, 300};

// The box the marks frame and the area they must stay in (0 … maxX, 0 … maxY).
struct CornerBox {
    CornerPoint position; // centre of the box
    CornerPoint size;     // width and height of the box
    std::int32_t maxX = 0;
    std::int32_t maxY = 0;
};

// Top-left corners of the four marks: left-top, right-top, right-bottom, left-bottom.
struct CornerMarkPositions {
    CornerPoint leftTop;
    CornerPoint rightTop;
    CornerPoint rightBottom;
    CornerPoint leftBottom;

    friend bool operator==(const CornerMarkPositions&, const CornerMarkPositions&) = default;
};

// Lays out marks of the given size so that each mark's outer corner lies on a corner of the box,
// pulled back inside the area when the box reaches past it.
CornerMarkPositions layOutCornerMarks(const CornerBox& box, CornerPoint markSize);

// One tick of the shrink animation: removes an eighth of the remaining excess over the resting
// size (at least one pixel) from each side. Returns false once the box has reached its resting
// size, which it then has exactly; the animation stops there.
bool shrinkCornerBox(CornerPoint& size);

} // namespace bvlc
