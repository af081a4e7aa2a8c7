/*
 * Renders the logo once per size onto a transparent square and gathers the pictures in one icon; a
 * drawing that does not load gives an empty icon.
 */
#include "gui/ui/program_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace bvlc {

QIcon programIcon() {
    QSvgRenderer renderer(QStringLiteral(":/dialogs/logo.svg"));
    QIcon icon;
    if (!renderer.isValid())
        return icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.render(&painter);
        // Painting has to end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace bvlc
