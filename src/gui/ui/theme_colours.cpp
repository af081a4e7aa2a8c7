#include "gui/ui/theme_colours.h"

namespace bvlc {

ThemeColours themeColoursFor(ThemeStyle style, const QPalette& palette) {
    const QColor disabledLabelText = palette.color(QPalette::Disabled, QPalette::WindowText);
    if (style == ThemeStyle::Dark)
        return {QColor(0x80, 0xff, 0x80), QColor(0xff, 0x40, 0x40), QColor(0x00, 0xff, 0x00),
                QColor(0x00, 0xe0, 0x00), QColor(0xe0, 0xe0, 0xe0), 4,
                disabledLabelText};
    return {QColor(0x00, 0x80, 0x00),
            QColor(0xa0, 0x00, 0x00),
            QColor(0x00, 0xc0, 0x00),
            QColor(0x00, 0xa0, 0x00),
            palette.color(QPalette::Active, QPalette::WindowText),
            8,
            disabledLabelText};
}

} // namespace bvlc
