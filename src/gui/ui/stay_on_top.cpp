#include "gui/ui/stay_on_top.h"

#include <QWidget>

namespace bvlc {

bool IsStayOnTop(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void SetStayOnTop(QWidget& window, bool onTop) {
    if (IsStayOnTop(window) == onTop)
        return;
    // Changing a window flag hides the window; show it again where it was.
    const bool wasVisible = window.isVisible();
    const QPoint position = window.pos();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window.move(position);
    if (wasVisible)
        window.show();
}

TopmostSuspender::TopmostSuspender(QWidget& window) : FWindow(window), FWasOnTop(IsStayOnTop(window)) {
    if (FWasOnTop)
        SetStayOnTop(FWindow, false);
}

TopmostSuspender::~TopmostSuspender() {
    if (FWasOnTop)
        SetStayOnTop(FWindow, true);
}

} // namespace bvlc
