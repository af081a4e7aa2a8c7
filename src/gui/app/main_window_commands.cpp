// The window's commands: intake, editing, the check run, and keeping the commands and the grid's
// selection in step with the list.
#include "gui/app/main_window.h"

#include "gui/app/check_controller.h"
#include "gui/app/dropped_file_text.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/status_words.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/url_opener.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include <new>

namespace bvlc {

namespace {

QStringList LocalFiles(const QMimeData& data) {
    QStringList files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

} // namespace

// ---- intake

// The UTF-8 copy of a huge text may not fit either: that counts as intake running out of memory.
TIntakeCounts MainWindow::takeLinksFrom(const QString& text) {
    try {
        const QByteArray utf8 = text.toUtf8();
        return links_->addLinksFromText(std::string_view(utf8.constData(), utf8.size()));
    } catch (const std::bad_alloc&) {
        return TIntakeCounts{0, 0, true};
    }
}

void MainWindow::showIntakeCounts(const TIntakeCounts& counts) {
    constexpr int kMessageMs = 10000;
    statusBar_->showMessage(QString::fromStdString(IntakeCountsText(counts, IsGerman(language_))),
                            kMessageMs);
}

std::size_t MainWindow::addLinksFromText(const QString& text) {
    const TIntakeCounts counts = takeLinksFrom(text);
    showIntakeCounts(counts);
    const std::size_t added = counts.Added;
    if (added > 0) {
        selectRow(links_->rowCount() - 1);
        if (grid_->isEnabled())
            grid_->setFocus();
    }
    return added;
}

bool MainWindow::dropLinks(const QMimeData& mime) {
    if (const QStringList files = LocalFiles(mime); !files.isEmpty()) {
        // One message for the whole drop, however many files it holds.
        TIntakeCounts counts;
        for (const QString& file : files) {
            if (const auto text = ReadDroppedFileText(file); text.has_value())
                counts += takeLinksFrom(*text);
        }
        showIntakeCounts(counts);
        if (counts.Added > 0)
            selectRow(links_->rowCount() - 1);
        return true;
    }
    if (mime.hasText()) {
        addLinksFromText(mime.text());
        return true;
    }
    return false;
}

void MainWindow::pasteLinks() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime != nullptr && mime->hasText())
        addLinksFromText(mime->text());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime != nullptr && dropLinks(*mime)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- editing

void MainWindow::copyLinks() {
    QString text;
    for (const QString& link : links_->linksAt(selectedRows()))
        text += link + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

void MainWindow::cutLinks() {
    copyLinks();
    links_->removeRows(selectedRows());
}

void MainWindow::deleteLinks() {
    const std::vector<int> rows = selectedRows();
    int target = -1; // the row to select afterwards, as numbered once the rows are gone
    if (!rows.empty()) {
        const int first = rows.front();
        const int last = rows.back();
        if (last < links_->rowCount() - 1)
            target = last + 1 - static_cast<int>(rows.size());
        else if (first > 0)
            target = first - 1;
    }
    links_->removeRows(rows);
    selectRow(target);
}

void MainWindow::selectAllLinks() {
    grid_->selectAll();
}

void MainWindow::openLink() {
    if (!openLinkAction_->isEnabled())
        return;
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid())
        OpenWebUrl(links_->linkAt(current.row()));
}

// ---- the check run

void MainWindow::setProbeServices(std::function<TProbeServices()> services) {
    checker_->setProbeServices(std::move(services));
}

bool MainWindow::isCheckRunning() const {
    return checker_ != nullptr && checker_->isRunning();
}

void MainWindow::checkLinks() {
    if (!checker_->start(CheckOptionsFromSettings()))
        return;
    showCheckTimeout();
    updateCheckCommand();
    updateEditCommands();
    showSummary();
}

// Timed-out rows name the time-out of the run that judged them.
void MainWindow::showCheckTimeout() {
    const auto timeout = std::chrono::duration_cast<std::chrono::seconds>(CheckOptionsFromSettings().Timeout);
    links_->setCheckTimeout(static_cast<int>(timeout.count()));
}

// Shown once there is something to sum up: during a run and while any row holds a result.
void MainWindow::showSummary() {
    const TSummaryCounts& counts = links_->summary();
    const bool shown = counts.Total() > 0 && (isCheckRunning() || counts.Unchecked < counts.Total());
    statusBar_->ShowSummary(shown ? SummaryWords(counts, language_) : QString());
}

void MainWindow::stopCheck() {
    checker_->requestAbort();
}

void MainWindow::onRowStarted(int row) {
    selectRow(row);
}

void MainWindow::onCheckProgress(int visited, int total) {
    statusBar_->ShowProgress(visited, total);
}

void MainWindow::onCheckFinished() {
    showSummary();
    updateEditCommands();
    updateCheckCommand();
    emit checkRunFinished();
}

// ---- commands and selection in step with the list

void MainWindow::onListChanged() {
    grid_->setVisible(!links_->isEmpty());
    updateCheckCommand();
    updateEditCommands();
}

void MainWindow::updateCheckCommand() {
    // A running check keeps the command off even when rows arrive during the run.
    const bool enabled = internet_ && !links_->isEmpty() && !isCheckRunning();
    checkAction_->setEnabled(enabled);
    checkAction_->setIcon(
        icons_.MenuIconImageList.Icon(enabled ? menu_icon::CheckEnabled : menu_icon::CheckDisabled));
    menuBar()->update();
}

void MainWindow::updateEditCommands() {
    const auto selected = grid_->selectionModel()->selectedRows().size();
    const bool editable = selected > 0 && !isCheckRunning();
    for (QAction* action : {copyAction_, pasteAction_, cutAction_, deleteAction_})
        action->setEnabled(editable);
    openLinkAction_->setEnabled(editable && selected == 1);
    selectAllAction_->setEnabled(!links_->isEmpty());
}

// The current row and the selection move together, so Open link opens the highlighted row.
void MainWindow::selectRow(int row) {
    QItemSelectionModel* selection = grid_->selectionModel();
    if (row < 0 || row >= links_->rowCount()) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(links_->index(row, LinkListModel::LinkColumn),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::vector<int> MainWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void MainWindow::showGridMenu(const QPoint& position) {
    updateEditCommands();
    gridMenu_->popup(grid_->viewport()->mapToGlobal(position));
}

void MainWindow::onGridKey(int key) {
    if (!grid_->selectionModel()->hasSelection())
        return;
    if (key == Qt::Key_Delete && deleteAction_->isEnabled())
        deleteLinks();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && checkAction_->isEnabled())
        checkLinks();
}

} // namespace bvlc
