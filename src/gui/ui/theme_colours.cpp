#include "gui/ui/theme_colours.h"

#include "gui/ui/contrast.h"

namespace bvlc {

ThemeColours themeColoursFor(ThemeStyle style, const QPalette& palette) {
    const QColor ground = palette.color(QPalette::Active, QPalette::Window);
    const QColor watermark = readableOn(ground, {ground}, WatermarkContrast);
    // The drop zone's words cross the picture's strokes: they read as text on both.
    const QColor dropZoneLabels =
        readableOn(palette.color(QPalette::Disabled, QPalette::WindowText), {ground, watermark});
    if (style == ThemeStyle::Dark)
        return {QColor(0x80, 0xff, 0x80),
                QColor(0xff, 0x40, 0x40),
                QColor(0x00, 0xff, 0x00),
                QColor(0x00, 0xe0, 0x00),
                QColor(0xe0, 0xe0, 0xe0),
                watermark,
                dropZoneLabels};
    return {QColor(0x00, 0x80, 0x00),
            QColor(0xa0, 0x00, 0x00),
            QColor(0x00, 0xc0, 0x00),
            QColor(0x00, 0xa0, 0x00),
            palette.color(QPalette::Active, QPalette::WindowText),
            watermark,
            dropZoneLabels};
}

} // namespace bvlc
