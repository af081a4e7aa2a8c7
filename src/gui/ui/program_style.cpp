#include "gui/ui/program_style.h"

#include <QPainter>
#include <QStyleOption>

namespace bvlc {

namespace {

bool isCheckBox(QStyle::PrimitiveElement element) {
    return element == QStyle::PE_IndicatorCheckBox || element == QStyle::PE_IndicatorItemViewItemCheck;
}

bool isDarkGround(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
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

} // namespace bvlc
