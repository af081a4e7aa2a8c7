#pragma once

#include "core/settings/theme_choice.h"

#include <QColor>
#include <QPalette>

// The colours the window sets by hand on top of a style: icons drawn in one fixed colour, the
// watermark's opacity and the drop-zone labels.
namespace bvlc {

struct ThemeColours {
    QColor internetAvailable;    // status-bar icon "web2"
    QColor internetNotAvailable; // status-bar icon "web-off2"
    QColor pingFrames;           // the five frames of the check-in-progress animation
    QColor checkEnabled;         // menu icon of the enabled Check command
    QColor editCommands;         // menu icons of Copy, Paste, Cut, Delete and Open link
    int watermarkOpacity = 0;    // out of 255
    QColor dropZoneLabels;

    friend bool operator==(const ThemeColours&, const ThemeColours&) = default;
};

// `palette` is the palette of the style now active; the light style takes its text colours from it.
ThemeColours themeColoursFor(ThemeStyle style, const QPalette& palette);

} // namespace bvlc
