#pragma once

#include <QMessageBox>

namespace bvlc {

// A message box is as wide as its text, so a short question under a long title ("Ergebnisse
// exportieren") had its title cut by the window manager. Widens the box to hold the title and the
// title bar's buttons.
void leaveRoomForTitle(QMessageBox& box);
// The width that holds the box's title and the title bar's buttons.
int titleRoomWidth(const QMessageBox& box);

} // namespace bvlc
