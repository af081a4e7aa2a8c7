#pragma once

#include <QProxyStyle>

namespace bvlc {

// Fusion, with check boxes whose frame shows on a dark ground (Fusion draws an unticked box's
// frame a little darker than the window, which vanishes in the dark style), and a strong focus
// frame for fields that ask for it with FocusMarkProperty (Fusion's own is too faint to find the
// cursor by). Drawn here rather than by a style sheet, which would pin the field to the palette
// it had when the sheet was set.
inline constexpr const char* FocusMarkProperty = "bvlcFocusMark";

class ProgramStyle final : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // The toolbar's extension chevrons in the palette's text colour: Fusion's are a dark picture
    // that vanishes on the dark style's bar.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace bvlc
