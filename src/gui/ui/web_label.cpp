/*
 * Implements a clickable label that swaps between a normal and a hover font. Mouse events set
 * m_mouseAbove, which decides which font is on show, and font changes made here go through
 * showFont. That marks them as the label's own, so changeEvent can tell them from a font imposed
 * from outside and adopts only the latter as the normal font.
 */
#include "gui/ui/web_label.h"

#include "gui/ui/url_opener.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace bvlc {

namespace {

QFont boldCopy(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

WebLabel::WebLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setForegroundRole(QPalette::Link);
    m_normalFont = font();
    m_hoverFont = boldCopy(font());
}

WebLabel::WebLabel(const QString& text, const QString& url, QWidget* parent) : WebLabel(parent) {
    setText(text);
    m_url = url;
}

void WebLabel::setHoverFont(const QFont& font) {
    m_hoverFont = font;
    // The new font is shown at once only if it is the one in use; otherwise it waits for the next
    // enter event.
    if (m_mouseAbove)
        showFont(m_hoverFont);
}

void WebLabel::setNormalFont(const QFont& font) {
    m_normalFont = font;
    if (!m_mouseAbove)
        showFont(m_normalFont);
}

void WebLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (!isEnabled())
        return;
    m_mouseAbove = true;
    showFont(m_hoverFont);
}

void WebLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!isEnabled())
        return;
    m_mouseAbove = false;
    showFont(m_normalFont);
}

void WebLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed, even if the pointer has since left it.
    // Dragging off before letting go therefore cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void WebLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A font that came from outside (the parent's, or a scale change) becomes the normal font;
    // the hover font follows its family and size.
    if (event->type() != QEvent::FontChange || m_applyingOwnFont)
        return;
    m_normalFont = font();
    m_hoverFont.setFamilies(m_normalFont.families());
    // pixelSize() is -1 for a font sized in points, so the size is copied in whichever unit the
    // normal font uses.
    if (m_normalFont.pixelSize() > 0)
        m_hoverFont.setPixelSize(m_normalFont.pixelSize());
    else
        m_hoverFont.setPointSizeF(m_normalFont.pointSizeF());
    if (m_mouseAbove)
        showFont(m_hoverFont);
}

void WebLabel::showFont(const QFont& font) {
    // setFont calls changeEvent before it returns. Without the flag, the hover font would be
    // stored there as the normal font and the label would stay bold after the mouse left.
    m_applyingOwnFont = true;
    setFont(font);
    m_applyingOwnFont = false;
    updateGeometry();
    update();
}

void WebLabel::click() {
    emit clicked();
    if (!m_url.isEmpty())
        openWebUrl(m_url);
}

} // namespace bvlc
