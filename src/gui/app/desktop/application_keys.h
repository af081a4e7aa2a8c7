#pragma once

#include <QObject>

#include <functional>

namespace bvlc {

// The application-wide copy and paste keys: Ctrl+C and Ctrl+V reach the window's Copy and Paste
// commands whichever window of the program has the focus. It acts on the key press and also
// claims the shortcut-override event before it, so that no widget's own copy or paste shortcut
// fires instead. Esc is not among them: only an Esc that reaches the main window stops a run, so
// one that closes a menu does not.
class ApplicationKeys final : public QObject {
    Q_OBJECT
public:
    ApplicationKeys(std::function<void()> copy, std::function<void()> paste, QObject* parent);
    ~ApplicationKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_copy;
    std::function<void()> m_paste;
};

} // namespace bvlc
