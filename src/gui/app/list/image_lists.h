#pragma once

#include "gui/app/list/svg_image_list.h"

namespace bvlc {

// Indexes into the main window's image lists.
namespace menu_icon {
inline constexpr int CheckEnabled = 0;
inline constexpr int CheckDisabled = 1;
inline constexpr int Copy = 2;
inline constexpr int Paste = 3;
inline constexpr int Cut = 4;
inline constexpr int Remove = 5;
inline constexpr int Link = 6;
} // namespace menu_icon

namespace status_icon {
inline constexpr int None = -1;
inline constexpr int Dead = 0;
inline constexpr int Ok = 1;
inline constexpr int ServerError = 2;
inline constexpr int FirstPing = 3; // Ping1 .. Ping5 follow
inline constexpr int PingFrames = 5;
inline constexpr int TimedOut = 8;
inline constexpr int Unknown = 9;
inline constexpr int TryLater = 10;
} // namespace status_icon

namespace host_icon {
inline constexpr int Supported = 0;
inline constexpr int Unknown = 1;
inline constexpr int Unsupported = 2;
inline constexpr int BrightOffset = 3; // the near-white eyes for the dark style
inline constexpr int DarkOffset = 6;   // the near-black eyes for the light style
} // namespace host_icon

namespace status_bar_icon {
inline constexpr int Web = 4;
inline constexpr int WebOff = 5;
} // namespace status_bar_icon

// The four image lists of the main window, filled with the program's own drawings.
// Sizes are device-independent pixels (two thirds of the 144-dpi design sizes).
struct ImageLists {
    ImageLists();

    SvgImageList menuIconImageList;
    SvgImageList linkStatusImageList;
    SvgImageList hostSupportedImageList;
    SvgImageList statusBarIconImageList;
};

} // namespace bvlc
