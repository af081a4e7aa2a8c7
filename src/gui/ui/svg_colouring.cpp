/*
 * Renders an SVG file into a pixmap, then recolours and fades the result by composition, so the
 * drawing itself is never changed.
 */
#include "gui/ui/svg_colouring.h"

#include <QPainter>
#include <QSvgRenderer>

namespace bvlc {

QPixmap RenderSvg(const QString& path, QSize size, const QColor& colour, qreal opacity,
                  qreal devicePixelRatio) {
    // The pixmap is sized in real pixels: 16 by 16 at a ratio of 1.5 gives 24 by 24. Painting
    // below still uses the 16 by 16 coordinates.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    if (colour.isValid()) {
        // Replaces the colour but keeps each pixel's coverage, so smooth edges survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), colour);
    }
    if (opacity < 1.0) {
        // Scales the alpha already there: an opacity of 0.5 fills with alpha 128.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), QColor(0, 0, 0, qRound(opacity * 255)));
    }
    return pixmap;
}

QIcon SvgIcon(const QString& path, QSize size, const QColor& colour, qreal devicePixelRatio) {
    const QPixmap pixmap = RenderSvg(path, size, colour, 1.0, devicePixelRatio);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // Without its own picture for this state, Qt would derive a greyed one.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

} // namespace bvlc
