#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace bvlc {

// One command of a window that has keys: its caption as the menus show it, without the
// mnemonic's "&", and its keys in the platform's words ("Ctrl+Z, Ctrl+Shift+Z").
struct ShortcutEntry {
    QString command;
    QString keys;
};

// Every action of `window` with a key, in the order they were made; a caption shown twice (an
// action in two menus) is listed once.
std::vector<ShortcutEntry> shortcutsOf(const QWidget& window);

// A window that lists them, as Help → Keyboard shortcuts shows it.
void showShortcutList(QWidget& window, const QString& caption, const QString& commandHeader,
                      const QString& keysHeader);

} // namespace bvlc
