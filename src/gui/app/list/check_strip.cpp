#include "gui/app/list/check_strip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace bvlc {

namespace {

constexpr int MarkWidth = 7;
constexpr int MarkGap = 3;
constexpr int StripHeight = 20;

enum class MarkKind { Ok, Dead, Other, Unchecked };

MarkKind kindOf(StatusMeaning verdict) {
    switch (verdict) {
    case StatusMeaning::Ok:
        return MarkKind::Ok;
    case StatusMeaning::Dead:
    case StatusMeaning::InvalidLink:
        return MarkKind::Dead;
    case StatusMeaning::Unchecked:
        return MarkKind::Unchecked;
    default:
        return MarkKind::Other;
    }
}

// Colours that read on both grounds at the strip's size (3:1 or more against the window).
QColor colourOf(MarkKind kind, bool darkGround) {
    switch (kind) {
    case MarkKind::Ok:
        return darkGround ? QColor(0x5c, 0xc2, 0x6a) : QColor(0x2e, 0x8b, 0x3a);
    case MarkKind::Dead:
        return darkGround ? QColor(0xff, 0x5c, 0x5c) : QColor(0xc6, 0x28, 0x28);
    case MarkKind::Other:
        return darkGround ? QColor(0xf0, 0xb8, 0x40) : QColor(0xb8, 0x6e, 0x00);
    case MarkKind::Unchecked:
        break;
    }
    return darkGround ? QColor(0x8a, 0x8a, 0x8a) : QColor(0x90, 0x90, 0x90);
}

// Out of the strip's height.
double heightOf(MarkKind kind) {
    switch (kind) {
    case MarkKind::Ok:
        return 1.0;
    case MarkKind::Other:
        return 0.65;
    case MarkKind::Dead:
    case MarkKind::Unchecked:
        break;
    }
    return 0.4;
}

} // namespace

CheckStrip::CheckStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("checkStrip"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus); // a screen reader reaches it by the keyboard
}

void CheckStrip::showMarks(std::vector<CheckMark> marks, std::vector<QString> hints, const QString& inWords) {
    m_marks = std::move(marks);
    m_hints = std::move(hints);
    m_hints.resize(m_marks.size());
    setAccessibleDescription(inWords);
    updateGeometry();
    update();
}

int CheckStrip::shownMarks() const {
    const int fit = (width() + MarkGap) / (MarkWidth + MarkGap);
    return std::min(fit, static_cast<int>(m_marks.size()));
}

QSize CheckStrip::sizeHint() const {
    const int count = std::max(static_cast<int>(m_marks.size()), 1);
    return {count * (MarkWidth + MarkGap), StripHeight};
}

QSize CheckStrip::minimumSizeHint() const {
    return {MarkWidth, StripHeight};
}

// The marks shown run from the left edge, the oldest shown first, so the newest stands on the right.
QRect CheckStrip::markRect(int index) const {
    const int shown = shownMarks();
    const int first = static_cast<int>(m_marks.size()) - shown;
    const int slot = index - first;
    return {slot * (MarkWidth + MarkGap), 0, MarkWidth, height()};
}

int CheckStrip::markAt(const QPoint& position) const {
    const int shown = shownMarks();
    const int first = static_cast<int>(m_marks.size()) - shown;
    for (int index = first; index < static_cast<int>(m_marks.size()); ++index) {
        if (markRect(index).adjusted(0, 0, MarkGap, 0).contains(position))
            return index;
    }
    return -1;
}

void CheckStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool darkGround = palette().color(QPalette::Window).lightness() < 128;
    const int first = static_cast<int>(m_marks.size()) - shownMarks();
    for (int index = first; index < static_cast<int>(m_marks.size()); ++index) {
        const MarkKind kind = kindOf(m_marks[static_cast<std::size_t>(index)].verdict);
        const QRect slot = markRect(index);
        const int markHeight = std::max(3, static_cast<int>(slot.height() * heightOf(kind)));
        const QRectF mark(slot.left(), slot.bottom() + 1 - markHeight, slot.width(), markHeight);
        painter.setBrush(colourOf(kind, darkGround));
        painter.drawRoundedRect(mark, 1.5, 1.5);
    }
}

bool CheckStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = markAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_hints[static_cast<std::size_t>(index)], this,
                               markRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace bvlc
