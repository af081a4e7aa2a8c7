/*
 * Routes a few keys to the main form from an event filter on the application object, which sees
 * events before their receivers do. ActionFor classifies an event without side effects, and
 * eventFilter then claims it or runs the matching form command. Other events take the base class
 * path.
 */
#include "gui/app/application_events.h"

#include "gui/app/form2.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace bvlc {

TApplicationEvents::TApplicationEvents(TForm2& form) : form_(form) {
    setObjectName(QStringLiteral("ApplicationEvents1"));
    QCoreApplication::instance()->installEventFilter(this);
}

TApplicationEvents::~TApplicationEvents() {
    // The application object may already be gone when this one is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr)
        app->removeEventFilter(this);
}

TApplicationEvents::KeyAction TApplicationEvents::ActionFor(const QEvent* event) const {
    // The type test must come first: only for these types is the cast to QKeyEvent valid.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return KeyAction::None;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && key->key() == Qt::Key_C)
        return KeyAction::Copy;
    if (ctrl && key->key() == Qt::Key_V)
        return KeyAction::Paste;
    // Without a running check Esc passes through, so dialogs and menus still receive it.
    if (!ctrl && key->key() == Qt::Key_Escape && form_.CheckRunning)
        return KeyAction::Abort;
    return KeyAction::None;
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
    const KeyAction action = ActionFor(event);
    if (action == KeyAction::None)
        return QObject::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true; // claimed: the key press follows and is handled below
    switch (action) {
    case KeyAction::Copy:
        form_.Copy1Click();
        break;
    case KeyAction::Paste:
        form_.Paste1Click();
        break;
    case KeyAction::Abort:
        form_.AbortCheckRun();
        break;
    case KeyAction::None:
        break;
    }
    // True ends delivery, so the focused widget does not handle the same key again.
    return true;
}

} // namespace bvlc
