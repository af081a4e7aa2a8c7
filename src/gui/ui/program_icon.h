#pragma once

#include <QIcon>

namespace bvlc {

// The program's logo as a window icon, drawn at the sizes title bars and task switchers ask for.
// Drawn here rather than by an icon-engine plugin, so the icon never depends on one being installed.
QIcon programIcon();

} // namespace bvlc
