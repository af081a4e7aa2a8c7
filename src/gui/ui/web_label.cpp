#include "gui/ui/web_label.h"

#include "gui/ui/url_opener.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace bvlc {

namespace {

QFont BoldCopy(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

TWebLabel::TWebLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setForegroundRole(QPalette::Link);
    FNormalFont = font();
    FHoverFont = BoldCopy(font());
}

TWebLabel::TWebLabel(const QString& text, const QString& url, QWidget* parent) : TWebLabel(parent) {
    setText(text);
    FURL = url;
}

void TWebLabel::setHoverFont(const QFont& font) {
    FHoverFont = font;
    if (FMouseAbove)
        ShowFont(FHoverFont);
}

void TWebLabel::setNormalFont(const QFont& font) {
    FNormalFont = font;
    if (!FMouseAbove)
        ShowFont(FNormalFont);
}

void TWebLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    if (!isEnabled())
        return;
    FMouseAbove = true;
    ShowFont(FHoverFont);
}

void TWebLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!isEnabled())
        return;
    FMouseAbove = false;
    ShowFont(FNormalFont);
}

void TWebLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TWebLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A font that came from outside (the parent's, or a scale change) becomes the normal font;
    // the hover font follows its family and size.
    if (event->type() != QEvent::FontChange || FApplyingOwnFont)
        return;
    FNormalFont = font();
    FHoverFont.setFamilies(FNormalFont.families());
    if (FNormalFont.pixelSize() > 0)
        FHoverFont.setPixelSize(FNormalFont.pixelSize());
    else
        FHoverFont.setPointSizeF(FNormalFont.pointSizeF());
    if (FMouseAbove)
        ShowFont(FHoverFont);
}

void TWebLabel::ShowFont(const QFont& font) {
    FApplyingOwnFont = true;
    setFont(font);
    FApplyingOwnFont = false;
    updateGeometry();
    update();
}

void TWebLabel::Click() {
    emit clicked();
    if (!FURL.isEmpty())
        OpenWebUrl(FURL);
}

} // namespace bvlc
