#include "gui/ui/program_style.h"

#include <QPainter>
#include <QPen>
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

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && wantsFocusMark(option, widget))
        drawFocusMark(*option, *painter);
}

} // namespace bvlc
