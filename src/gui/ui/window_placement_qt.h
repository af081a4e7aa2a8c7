#pragma once

#include "core/settings/window_placement.h"

class QWidget;

// Saving and restoring the main window's placement under the Positions key.
namespace bvlc {

// The bounding rectangle of all screens; empty when there is no screen.
DesktopRect virtualDesktopRect();

void saveWindowPlacement(const QWidget& window);

// Applies the stored bounds, then either maximizes (no correction) or pulls the window back
// onto the desktop.
void restoreWindowPlacement(QWidget& window);

} // namespace bvlc
