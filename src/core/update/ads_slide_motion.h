#pragma once

// The promotional picture's slide: up from below the window to just above the status bar, a rest
// of 100 ticks, then an accelerating fall out of view. Pure arithmetic, one call per timer tick.
namespace bvlc {

inline constexpr int AdsSlideIntervalMs = 50;
inline constexpr int AdsRestTicks = 100;
inline constexpr int AdsMargin = 8; // gap above the status bar, and below the view
inline constexpr int AdsLeft = 8;
inline constexpr int AdsCloseCorner = 20; // the top-right square that only removes the picture

class AdsSlideMotion {
public:
    // The top edge where the picture rests for the current client height.
    static int restingTop(int clientHeight, int panelHeight, int bottomOffset) {
        return clientHeight - (panelHeight + bottomOffset + AdsMargin);
    }
    // The top edge where the picture has left the view.
    static int hiddenTop(int clientHeight) { return clientHeight + AdsMargin; }

    struct Step {
        int top;
        bool finished; // the picture has left the view and goes now
    };

    // One tick: the new top edge from the current one. The resting place is recomputed from the
    // current height every time, so the picture follows a resized window.
    Step tick(int top, int clientHeight, int panelHeight, int bottomOffset);

    int dwellTicks() const { return m_dwell; }
    int fallStep() const { return m_fallStep; }

private:
    int m_dwell = 0;    // ticks spent resting; AdsRestTicks starts the fall
    int m_fallStep = 1; // pixels of the next downward move
};

// True for a click in the top-right square that removes the picture without opening its link.
bool isAdsCloseCorner(int x, int y, int panelWidth);

} // namespace bvlc
