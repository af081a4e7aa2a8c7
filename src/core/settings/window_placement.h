#pragma once

#include <cstdint>
#include <optional>

// The main window's stored placement and its correction against the desktop, so that a window
// whose monitor has gone is pulled back to where the user can reach it.
namespace bvlc {

// Outer bounds of a window in screen pixels of the virtual desktop.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// Bounding rectangle of all monitors; right and bottom lie just past the last pixel.
struct DesktopRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Each test sees the bounds as the tests before it left them: a window within two pixels below
// the top snaps to it, one hanging below the bottom is lifted onto it, and one reaching over the
// left or right edge moves fully inside only when two pixels or fewer of it would still show.
WindowBounds correctWindowPlacement(WindowBounds bounds, const DesktopRect& desktop);

// What the Positions key holds; a bound that was never stored is empty.
struct StoredWindowPlacement {
    std::optional<std::int32_t> top;
    std::optional<std::int32_t> left;
    std::optional<std::int32_t> height;
    std::optional<std::int32_t> width;
    bool maximized = false;
};

// Applies the stored bounds over `designed`; a bound that was never stored keeps its designed value.
WindowBounds mergeStoredBounds(const StoredWindowPlacement& stored, WindowBounds designed);

} // namespace bvlc
