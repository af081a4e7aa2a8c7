// Settings → Watch the clipboard: text copied in another program is taken in as a paste is.
#include "gui/app/window/main_window.h"

#include "core/settings/settings_table.h"
#include "gui/ui/clipboard_texts.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace bvlc {

void MainWindow::createClipboardWatch() {
    m_watchClipboardAction = new QAction(this);
    m_watchClipboardAction->setObjectName(QStringLiteral("watchClipboardAction"));
    m_watchClipboardAction->setCheckable(true);
    m_watchClipboardAction->setProperty("workplace", true); // a caption of the later commands
    m_watchClipboardAction->setChecked(readSetting(setting::WatchClipboard));
    connect(m_watchClipboardAction, &QAction::toggled, this,
            [](bool watch) { writeSetting(setting::WatchClipboard, watch); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::onClipboardChanged);
}

void MainWindow::applyClipboardLanguage() {
    m_watchClipboardAction->setText(clipboardTextsFor(m_language).watch.toString());
}

// What the program copies itself is already in the list, or was taken out of it on purpose (Cut).
// Not every platform tells who owns the clipboard, so the program's own text is known by its words.
void MainWindow::onClipboardChanged() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!m_watchClipboardAction->isChecked() || clipboard->ownsClipboard())
        return;
    const QMimeData* mime = clipboard->mimeData();
    if (mime == nullptr || !mime->hasText() || mime->text() == m_ownClipboardText)
        return;
    const IntakeCounts counts = takeLinksFrom(mime->text());
    if (counts.added == 0 && counts.alreadyListed == 0 && !counts.outOfMemory)
        return; // text without links: nothing to say
    showIntakeCounts(counts, {}, clipboardTextsFor(m_language).copied.toString());
    emit clipboardTaken();
}

} // namespace bvlc
