/*
 * Computes window bounds from its arguments alone, without reading the registry or moving a
 * window.
 */
#include "core/settings/window_placement.h"

namespace bvlc {

WindowBounds correctWindowPlacement(WindowBounds bounds, const DesktopRect& desktop) {
    if (bounds.top <= desktop.top + 2)
        bounds.top = desktop.top;
    // With a desktop from 0 to 1080, a window 800 high at top 500 moves to 280.
    if (bounds.top >= desktop.bottom - bounds.height)
        bounds.top = desktop.bottom - bounds.height;
    if (bounds.left >= desktop.right - 2)
        bounds.left = desktop.right - bounds.width;
    // At width 800 and desktop left 0, a left of -798 becomes 0, while -797 stays.
    if (bounds.left <= desktop.left - bounds.width + 2)
        bounds.left = desktop.left;
    return bounds;
}

WindowBounds mergeStoredBounds(const StoredWindowPlacement& stored, WindowBounds designed) {
    designed.top = stored.top.value_or(designed.top);
    designed.left = stored.left.value_or(designed.left);
    designed.height = stored.height.value_or(designed.height);
    designed.width = stored.width.value_or(designed.width);
    return designed;
}

} // namespace bvlc
