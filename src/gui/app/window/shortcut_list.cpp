#include "gui/app/window/shortcut_list.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace bvlc {

namespace {

// "Stop (Esc)" is listed as "Stop": its keys stand beside it.
QString captionOf(const QAction& action) {
    QString caption = action.text();
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QChar(0x2026)))
        caption.chop(1);
    for (const QKeySequence& key : action.shortcuts()) {
        const QString keyInCaption = QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText));
        if (caption.endsWith(keyInCaption))
            caption.chop(keyInCaption.size());
    }
    return caption;
}

QString keysOf(const QAction& action) {
    QStringList keys;
    for (const QKeySequence& key : action.shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.join(QStringLiteral(", "));
}

} // namespace

std::vector<ShortcutEntry> shortcutsOf(const QWidget& window) {
    std::vector<ShortcutEntry> entries;
    std::set<QString> listed;
    for (const QAction* action : window.findChildren<QAction*>()) {
        const QString caption = captionOf(*action);
        if (action->shortcuts().isEmpty() || caption.isEmpty() || !listed.insert(caption).second)
            continue;
        entries.push_back({caption, keysOf(*action)});
    }
    return entries;
}

void showShortcutList(QWidget& window, const QString& caption, const QString& commandHeader,
                      const QString& keysHeader) {
    QDialog dialog(&window);
    dialog.setObjectName(QStringLiteral("shortcutsDialog"));
    dialog.setWindowTitle(caption);
    const std::vector<ShortcutEntry> entries = shortcutsOf(window);
    auto* table = new QTableWidget(static_cast<int>(entries.size()), 2, &dialog);
    table->setObjectName(QStringLiteral("shortcutsTable"));
    table->setHorizontalHeaderLabels({commandHeader, keysHeader});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const ShortcutEntry& entry = entries[static_cast<std::size_t>(row)];
        table->setItem(row, 0, new QTableWidgetItem(entry.command));
        table->setItem(row, 1, new QTableWidgetItem(entry.keys));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(table->horizontalHeader()->length() + 60, 420);
    dialog.exec();
}

} // namespace bvlc
