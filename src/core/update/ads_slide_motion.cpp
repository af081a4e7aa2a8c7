#include "core/update/ads_slide_motion.h"

#include <algorithm>

namespace bvlc {

TAdsSlideMotion::Step TAdsSlideMotion::Tick(int top, int clientHeight, int panelHeight, int bottomOffset) {
    if (dwell_ < kAdsRestTicks) {
        const int restingTop = RestingTop(clientHeight, panelHeight, bottomOffset);
        if (top > restingTop) {
            // Ease out: an eighth of the remaining way per tick, at least one pixel.
            return {top - std::max(1, (top - restingTop) / 8), false};
        }
        ++dwell_;
        fallStep_ = 1;
        return {restingTop, false};
    }
    const int hiddenTop = HiddenTop(clientHeight);
    if (top < hiddenTop) {
        const int next = top + fallStep_;
        ++fallStep_;
        return {next, false};
    }
    dwell_ = 0;
    return {hiddenTop, true};
}

bool IsAdsCloseCorner(int x, int y, int panelWidth) {
    return x > panelWidth - kAdsCloseCorner && x <= panelWidth && y < kAdsCloseCorner;
}

} // namespace bvlc
