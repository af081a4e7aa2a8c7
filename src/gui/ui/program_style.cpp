#include "gui/ui/program_style.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QStyleOption>
#include <QWidget>

namespace bvlc {

namespace {

bool isCheckBox(QStyle::PrimitiveElement element) {
    return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_IndicatorItemViewItemCheck;
}

bool isDarkGround(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

bool wantsFocusMark(const QStyleOption* option, const QWidget* widget) {
    return option != nullptr && widget != nullptr && option->state.testFlag(QStyle::State_HasFocus) &&
           widget->property(FocusMarkProperty).toBool();
}

void drawFocusMark(const QStyleOption& option, QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 2, 2);
    painter.restore();
}

// Two chevrons pointing along the bar, ">>" or "v v", drawn at each size a tool button asks for.
QIcon chevronIcon(const QColor& colour, bool horizontal) {
    QIcon icon;
    for (const int side : {16, 24, 32}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(colour, side / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double unit = side / 16.0;
        for (const double at : {4.0, 9.0}) {
            const QPointF points[] = {{at, 4.0}, {at + 3.5, 8.0}, {at, 12.0}};
            QPointF shown[3];
            for (int i = 0; i < 3; ++i)
                shown[i] = horizontal ? points[i] * unit : QPointF(points[i].y(), points[i].x()) * unit;
            painter.drawPolyline(shown, 3);
        }
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelLineEdit && wantsFocusMark(option, widget))
        drawFocusMark(*option, *painter);
    if (!isCheckBox(element) || option == nullptr || !isDarkGround(option->palette))
        return;
    const bool enabled = option->state.testFlag(State_Enabled);
    QColor frame = option->palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    frame.setAlpha(enabled ? 150 : 90);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                 const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    const QPalette palette = option != nullptr   ? option->palette
                             : widget != nullptr ? widget->palette()
                                                 : QApplication::palette();
    return chevronIcon(palette.color(QPalette::ButtonText), icon == SP_ToolBarHorizontalExtensionButton);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && wantsFocusMark(option, widget))
        drawFocusMark(*option, *painter);
}

} // namespace bvlc
