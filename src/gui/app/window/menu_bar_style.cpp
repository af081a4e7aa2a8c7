#include "gui/app/window/menu_bar_style.h"

#include <QAction>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace bvlc {

namespace {

constexpr int IconTextGap = 4;

const QAction* actionOf(const QStyleOption* option, const QWidget* widget) {
    const auto* bar = qobject_cast<const QMenuBar*>(widget);
    return bar ? bar->actionAt(option->rect.center()) : nullptr;
}

bool showsIconAndText(const QStyleOptionMenuItem& item) {
    return !item.icon.isNull() && !item.text.isEmpty();
}

} // namespace

MenuBarStyle::MenuBarStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void MenuBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || item == nullptr || !showsIconAndText(*item)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionMenuItem background = *item;
    background.text.clear();
    background.icon = QIcon();
    QProxyStyle::drawControl(element, &background, painter, widget);

    const QAction* action = actionOf(option, widget);
    const int iconSide = pixelMetric(PM_SmallIconSize, option, widget);
    const QRect content = item->rect.adjusted(IconTextGap, 0, -IconTextGap, 0);
    const QRect iconRect(content.left(), content.top() + (content.height() - iconSide) / 2, iconSide,
                         iconSide);
    item->icon.paint(painter, iconRect);

    painter->save();
    if (action != nullptr)
        painter->setFont(action->font().resolve(widget->font()));
    const QRect textRect = content.adjusted(iconSide + IconTextGap, 0, 0, 0);
    drawItemText(painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, item->palette,
                 item->state & State_Enabled, item->text, QPalette::ButtonText);
    painter->restore();
}

QSize MenuBarStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const {
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || item == nullptr || !showsIconAndText(*item))
        return result;
    // Measured bold (the look of such a command); asking the bar for the action here would
    // re-enter its geometry calculation.
    QFont font = widget != nullptr ? widget->font() : item->font;
    font.setBold(true);
    QString shown = item->text;
    shown.remove(QLatin1Char('&')); // the mnemonic's marker is not drawn
    const int textWidth = QFontMetrics(font).horizontalAdvance(shown);
    result.rwidth() += textWidth + 2 * IconTextGap;
    return result;
}

} // namespace bvlc
