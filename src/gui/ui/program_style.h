#pragma once

#include <QProxyStyle>

namespace bvlc {

// Fusion, with check boxes whose frame shows on a dark ground: Fusion draws an unticked box's
// frame a little darker than the window, which vanishes in the dark style.
class ProgramStyle final : public QProxyStyle {
    Q_OBJECT
public:
    ProgramStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace bvlc
