#pragma once

// The promotional picture's slide: up from below the window to just above the status bar, a rest
// of 100 ticks, then an accelerating fall out of view. Pure arithmetic, one call per timer tick.
namespace bvlc {

inline constexpr int kAdsSlideIntervalMs = 50;
inline constexpr int kAdsRestTicks = 100;
inline constexpr int kAdsMargin = 8; // gap above the status bar, and below the view
inline constexpr int kAdsLeft = 8;
inline constexpr int kAdsCloseCorner = 20; // the top-right square that only removes the picture

class TAdsSlideMotion {
public:
    // The top edge where the picture rests for the current client height.
    static int RestingTop(int clientHeight, int panelHeight, int bottomOffset) {
        return clientHeight - (panelHeight + bottomOffset + kAdsMargin);
    }
    // The top edge where the picture has left the view.
    static int HiddenTop(int clientHeight) { return clientHeight + kAdsMargin; }

    struct Step {
        int top;
        bool finished; // the picture has left the view and goes now
    };

    // One tick: the new top edge from the current one. The resting place is recomputed from the
    // current height every time, so the picture follows a resized window.
    Step Tick(int top, int clientHeight, int panelHeight, int bottomOffset);

    int DwellTicks() const { return dwell_; }
    int FallStep() const { return fallStep_; }

private:
    int dwell_ = 0;    // ticks spent resting; kAdsRestTicks starts the fall
    int fallStep_ = 1; // pixels of the next downward move
};

// True for a click in the top-right square that removes the picture without opening its link.
bool IsAdsCloseCorner(int x, int y, int panelWidth);

} // namespace bvlc
