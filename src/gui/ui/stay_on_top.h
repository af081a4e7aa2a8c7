#pragma once

class QWidget;

// Switching a window between a normal and a topmost one without moving it, and making a topmost
// window normal while a modal dialog of its own is open.
namespace bvlc {

bool isStayOnTop(const QWidget& window);
void setStayOnTop(QWidget& window, bool onTop);

// Makes a topmost window normal for this object's life and puts it back on top afterwards.
class TopmostSuspender {
public:
    explicit TopmostSuspender(QWidget& window);
    ~TopmostSuspender();
    TopmostSuspender(const TopmostSuspender&) = delete;
    TopmostSuspender& operator=(const TopmostSuspender&) = delete;

private:
    QWidget& m_window;
    bool m_wasOnTop;
};

} // namespace bvlc
