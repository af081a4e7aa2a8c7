#pragma once

#include "core/settings/theme_choice.h"

#include <QColor>
#include <QPalette>

// The colours the window sets by hand on top of a style: icons drawn in one fixed colour, the
// empty window's picture and the drop-zone labels.
namespace bvlc {

struct ThemeColours {
    QColor internetAvailable;    // status-bar icon "web2"
    QColor internetNotAvailable; // status-bar icon "web-off2"
    QColor pingFrames;           // the five frames of the check-in-progress animation
    QColor checkEnabled;         // menu icon of the enabled Check command
    QColor editCommands;         // menu icons of Copy, Paste, Cut, Delete and Open link
    QColor watermark;            // the empty window's picture, drawn whole in this colour
    QColor dropZoneLabels;       // readable as text on the ground and on the picture

    friend bool operator==(const ThemeColours&, const ThemeColours&) = default;
};

// The empty window's picture stands out from the window's ground this much: seen at a glance, yet
// quieter than any text or mark: what a decoration needs, and no more.
inline constexpr double WatermarkContrast = 1.5;

// `palette` is the palette of the style now active; the light style takes its text colours from it,
// and both styles the picture's colour.
ThemeColours themeColoursFor(ThemeStyle style, const QPalette& palette);

} // namespace bvlc
