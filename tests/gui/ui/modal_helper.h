#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace bvlc::test {

// Runs `action` on the next modal dialog once it is shown (the dialog's own loop runs it).
// If no dialog comes within the time limit, the action gets nullptr.
template <typename Dialog> void whenModalShows(std::function<void(Dialog*)> action, int limitMs = 5000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action, limitMs] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        *waited += timer->interval();
        if (!dialog && *waited < limitMs)
            return;
        timer->stop();
        timer->deleteLater();
        // Another dialog in the way would block the test until ctest's limit: close it, so that
        // the test fails instead.
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                other->reject();
        }
        action(dialog);
    });
    timer->start(10);
}

} // namespace bvlc::test
