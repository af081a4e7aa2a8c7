#pragma once

#include <QObject>

namespace bvlc {

class TForm2;

// The application-wide keyboard hook: Ctrl+C and Ctrl+V reach the window's Copy and Paste
// commands whichever window of the program has the focus, and Esc asks a running check to stop.
// It acts on the key press and also claims the shortcut-override event before it, so that no
// widget's own copy or paste shortcut fires instead.
class TApplicationEvents final : public QObject {
    Q_OBJECT
public:
    explicit TApplicationEvents(TForm2& form);
    ~TApplicationEvents() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class KeyAction { None, Copy, Paste, Abort };
    KeyAction ActionFor(const QEvent* event) const;

    TForm2& form_;
};

} // namespace bvlc
