#pragma once

#include "core/settings/window_placement.h"

#include <cstdint>
#include <optional>

// The main window's placement under the Positions key.
namespace bvlc {

// Reads the Positions key; a bound that was never stored stays empty.
StoredWindowPlacement readWindowPlacement();

// The normal-state bounds are written only when the window is in its normal state, so they
// always describe where an un-maximized window goes.
struct WindowPlacementToSave {
    WindowBounds normalBounds;
    bool minimized = false;
    bool maximized = false;
    std::optional<std::int32_t> monitor;        // nearest to the window, when known
    std::optional<std::int32_t> primaryMonitor; // when known
};

void writeWindowPlacement(const WindowPlacementToSave& placement);

} // namespace bvlc
