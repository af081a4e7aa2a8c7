#pragma once

#include <cstdint>

namespace bvlc {

// The answer kept in "CloseToTray".
enum class TrayClosing : std::int32_t { NotAsked = 0, StayInTray = 1, Quit = 2 };

// What closing the window does.
enum class CloseOutcome {
    Close,      // the program ends
    Ask,        // ask once whether it should stay in the tray, then do as answered
    HideToTray, // the window goes, the program and its schedules stay
};

// The tray is only worth it where the desktop offers one and some list has a schedule to keep;
// Quit (and a quit signal) always ends the program.
CloseOutcome closeOutcome(bool trayAvailable, bool anyScheduled, bool quitting, TrayClosing answer);

} // namespace bvlc
