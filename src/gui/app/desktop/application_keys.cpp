#include "gui/app/desktop/application_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace bvlc {

ApplicationKeys::ApplicationKeys(std::function<void()> copy, std::function<void()> paste, QObject* parent)
    : QObject(parent), m_copy(std::move(copy)), m_paste(std::move(paste)) {
    setObjectName(QStringLiteral("applicationKeys"));
    QCoreApplication::instance()->installEventFilter(this);
}

ApplicationKeys::~ApplicationKeys() {
    if (QCoreApplication* app = QCoreApplication::instance(); app != nullptr)
        app->removeEventFilter(this);
}

bool ApplicationKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!key->modifiers().testFlag(Qt::ControlModifier) ||
        (key->key() != Qt::Key_C && key->key() != Qt::Key_V))
        return QObject::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true; // claimed: the key press follows and is handled below
    if (key->key() == Qt::Key_C)
        m_copy();
    else
        m_paste();
    return true;
}

} // namespace bvlc
