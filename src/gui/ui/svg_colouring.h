#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// Vector icons painted in one colour that replaces every colour of the drawing.
namespace bvlc {

// Renders the SVG file (usually a resource) at `size` device-independent pixels for the given
// pixel ratio; an invalid colour keeps the drawing's own colours. A file that does not load
// gives a transparent pixmap.
QPixmap RenderSvg(const QString& path, QSize size, const QColor& colour, qreal opacity = 1.0,
                  qreal devicePixelRatio = 1.0);

// An icon that stays in its colour also when disabled (menu glyphs are not greyed).
QIcon SvgIcon(const QString& path, QSize size, const QColor& colour, qreal devicePixelRatio = 1.0);

} // namespace bvlc
