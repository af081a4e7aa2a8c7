#include "core/settings/tray_closing.h"

namespace bvlc {

CloseOutcome closeOutcome(bool trayAvailable, bool anyScheduled, bool quitting, TrayClosing answer) {
    if (quitting || !trayAvailable || !anyScheduled)
        return CloseOutcome::Close;
    switch (answer) {
    case TrayClosing::NotAsked:
        return CloseOutcome::Ask;
    case TrayClosing::StayInTray:
        return CloseOutcome::HideToTray;
    case TrayClosing::Quit:
        break;
    }
    return CloseOutcome::Close;
}

} // namespace bvlc
