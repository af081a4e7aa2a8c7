#include "gui/ui/stay_on_top.h"

#include <QWidget>
#include <QWindow>

namespace bvlc {

bool isStayOnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void setStayOnTop(QWidget& window, bool onTop) {
    if (isStayOnTop(window) == onTop)
        return;
    const Qt::WindowFlags flags = window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    QWindow* native = window.windowHandle();
    if (native == nullptr) {
        window.setWindowFlags(flags); // no window yet: nothing to move or hide
        return;
    }
    // QWidget::setWindowFlags would hide the window and create it afresh, and the window manager
    // would place the new one anew. Telling the existing window changes only its stacking.
    window.overrideWindowFlags(flags);
    native->setFlags(flags);
}

TopmostSuspender::TopmostSuspender(QWidget& window) : m_window(window), m_wasOnTop(isStayOnTop(window)) {
    if (m_wasOnTop)
        setStayOnTop(m_window, false);
}

TopmostSuspender::~TopmostSuspender() {
    if (m_wasOnTop)
        setStayOnTop(m_window, true);
}

} // namespace bvlc
