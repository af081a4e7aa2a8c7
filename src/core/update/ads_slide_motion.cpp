/*
 * Moves a picture's top edge one timer tick at a time, with m_dwell choosing between rising or
 * resting and falling.
 */
#include "core/update/ads_slide_motion.h"

#include <algorithm>

namespace bvlc {

AdsSlideMotion::Step AdsSlideMotion::tick(int top, int clientHeight, int panelHeight, int bottomOffset) {
    if (m_dwell < AdsRestTicks) {
        const int resting = restingTop(clientHeight, panelHeight, bottomOffset);
        // With top 500 and resting place 420, the next top is 490; the last pixels go one by one.
        if (top > resting) {
            // Ease out: an eighth of the remaining way per tick, at least one pixel.
            return {top - std::max(1, (top - resting) / 8), false};
        }
        ++m_dwell;
        m_fallStep = 1;
        return {resting, false};
    }
    const int hidden = hiddenTop(clientHeight);
    if (top < hidden) {
        const int next = top + m_fallStep;
        ++m_fallStep;
        return {next, false};
    }
    // With the rest count cleared, another tick would begin a new rise.
    m_dwell = 0;
    return {hidden, true};
}

bool isAdsCloseCorner(int x, int y, int panelWidth) {
    return x > panelWidth - AdsCloseCorner && x <= panelWidth && y < AdsCloseCorner;
}

} // namespace bvlc
