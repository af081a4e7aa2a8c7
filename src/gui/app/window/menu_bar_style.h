#pragma once

#include <QProxyStyle>

namespace bvlc {

// Lets a top-level menu-bar command show its icon beside its text (the styles show only the icon)
// and in the action's own font, so "Check" can be drawn bold with its green or grey glyph.
class MenuBarStyle final : public QProxyStyle {
    Q_OBJECT
public:
    MenuBarStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

} // namespace bvlc
