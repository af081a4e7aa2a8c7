// The window's commands: intake, editing, the check run, and keeping the commands and the grid's
// selection in step with the list.
#include "gui/app/main_window.h"

#include "core/log/log.h"
#include "gui/app/check_controller.h"
#include "gui/app/link_filter_proxy.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_edit.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/status_words.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/store_texts.h"
#include "gui/ui/url_opener.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>

#include <algorithm>
#include <utility>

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

// 0, 1, or 2 for more than one selected row; cheap however many ranges the selection has.
std::size_t SelectedRowCountUpToTwo(const QItemSelection& selection) {
    if (selection.isEmpty())
        return 0;
    const int row = selection.first().top();
    for (const QItemSelectionRange& range : selection) {
        if (range.top() != row || range.bottom() != row)
            return 2;
    }
    return 1;
}

} // namespace

// ---- intake

// The UTF-8 copy of a huge text may not fit either: that counts as intake running out of memory.
TIntakeCounts MainWindow::takeLinksFrom(const QString& text) {
    try {
        const QByteArray utf8 = text.toUtf8();
        return takeLinksFromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    } catch (const std::bad_alloc&) {
        return TIntakeCounts{0, 0, true};
    }
}

// The rows that arrive can be taken back with Undo.
TIntakeCounts MainWindow::takeLinksFromUtf8(std::string_view text) {
    const int before = links_->rowCount();
    TIntakeCounts counts;
    try {
        counts = links_->addLinksFromText(text);
    } catch (const std::bad_alloc&) {
        return TIntakeCounts{0, 0, true};
    }
    if (counts.Added > 0)
        undoStack_->push(TLinkListEdit::Arrival(*links_, before, links_->rowCount() - before,
                                                [this](const std::vector<int>& rows) { selectRows(rows); }));
    return counts;
}

// Problems name the file and say why it gave nothing, so that "0 links added" never stands alone.
void MainWindow::showIntakeCounts(const TIntakeCounts& counts, const QStringList& problems,
                                  const QString& source) {
    constexpr int kMessageMs = 10000;
    QString text = QString::fromStdString(IntakeCountsText(counts, IsGerman(language_)));
    for (const QString& problem : problems)
        text += QStringLiteral("; ") + problem;
    statusBar_->showMessage(source.isEmpty() ? text : source.arg(text), kMessageMs);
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
        fileIntake_->read(files);
        return true;
    }
    if (mime.hasText()) {
        addLinksFromText(mime.text());
        return true;
    }
    return false;
}

bool MainWindow::isReadingFiles() const {
    return fileIntake_->busy();
}

// One message and one Undo for the whole drop, however many files it holds.
void MainWindow::takeFileTexts(std::vector<FileText> files) {
    const bool german = IsGerman(language_);
    TIntakeCounts counts;
    QStringList problems;
    undoStack_->beginMacro(QString());
    for (FileText& file : files) {
        const QString name = QFileInfo(file.path).fileName();
        if (file.read.failure) {
            problems << name + QStringLiteral(": ") +
                            QString::fromStdString(linkFileFailureText(*file.read.failure, german));
            continue;
        }
        const TIntakeCounts taken = takeLinksFromUtf8(file.read.text);
        file.read.text = std::string(); // a big file's text goes as soon as its links are in
        if (taken.Added == 0 && taken.AlreadyListed == 0 && !taken.OutOfMemory)
            problems << name + (german ? QStringLiteral(": keine Links darin")
                                       : QStringLiteral(": no links in it"));
        counts += taken;
    }
    undoStack_->endMacro();
    LogInfo("Files read: " + std::to_string(files.size()) + ", links added: " + std::to_string(counts.Added));
    // Files handed over by a later start are read here too; their message names where they came from.
    showIntakeCounts(counts, problems, std::exchange(intakeSource_, QString()));
    if (counts.Added > 0)
        selectRow(links_->rowCount() - 1);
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
    copyRows(selectedRows());
}

// In list order, whatever order the grid shows them in.
void MainWindow::copyRows(const std::vector<int>& rows) {
    QString text;
    for (const QString& link : links_->linksAt(rows))
        text += link + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

void MainWindow::cutLinks() {
    copyLinks();
    pushRemoval(selectedRows());
}

// Afterwards the row below the last deleted one is selected, as the grid shows the rows.
void MainWindow::deleteLinks() {
    const std::vector<int> shown = selectedViewRows();
    int target = -1; // the grid row to select afterwards, as numbered once the rows are gone
    if (!shown.empty()) {
        const int first = shown.front();
        const int last = shown.back();
        if (last < view_->rowCount() - 1)
            target = last + 1 - static_cast<int>(shown.size());
        else if (first > 0)
            target = first - 1;
    }
    pushRemoval(selectedRows());
    if (target >= 0)
        selectRow(view_->mapToSource(view_->index(target, 0)).row());
    else
        grid_->selectionModel()->clear();
}

void MainWindow::selectAllLinks() {
    grid_->selectAll();
}

void MainWindow::openLink() {
    if (!openLinkAction_->isEnabled())
        return;
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid())
        return;
    const QString link = links_->linkAt(view_->mapToSource(current).row());
    if (!OpenWebUrl(link)) {
        const DesktopTexts& texts = DesktopTextsFor(language_);
        showNotice(QStringLiteral("openLinkMessage"), texts.noBrowserCaption.toString(),
                   texts.noBrowser.toString().arg(link));
    }
}

// ---- the check run

void MainWindow::setProbeServices(std::function<TProbeServices()> services) {
    checker_->setProbeServices(std::move(services));
}

bool MainWindow::isCheckRunning() const {
    return checker_ != nullptr && checker_->isRunning();
}

void MainWindow::checkLinks() {
    startCheck({});
}

bool MainWindow::startCheck(std::vector<bool> chosenRows) {
    if (!checker_->start(CheckOptionsFromSettings(), std::move(chosenRows)))
        return false;
    showCheckTimeout();
    updateCheckCommand();
    updateEditCommands();
    showSummary();
    return true;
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
    QString words = shown ? SummaryWords(counts, language_) : QString();
    if (shown && !isCheckRunning() && checker_->newlyDead() > 0)
        words += QStringLiteral(" · ") +
                 StoreTextsFor(language_).newlyDeadSummary.toString().arg(checker_->newlyDead());
    statusBar_->ShowSummary(words);
}

void MainWindow::stopCheck() {
    if (!isCheckRunning())
        return;
    checker_->requestAbort();
    stopping_ = true;
    stopAction_->setEnabled(false);
    statusBar_->showMessage(WorkplaceTextsFor(language_).stopping.toString());
}

// The row being checked becomes the current one; the grid scrolls to it only when the user asked
// it to follow the run.
void MainWindow::onRowStarted(int row) {
    const bool follow = followCheckedRowAction_->isChecked();
    const bool scrolls = grid_->hasAutoScroll();
    grid_->setAutoScroll(follow); // a new current row scrolls the grid only when it follows
    selectRow(row);
    grid_->setAutoScroll(scrolls);
}

void MainWindow::onCheckProgress(int visited, int total) {
    statusBar_->ShowProgress(visited, total, checker_->waitingCount());
}

void MainWindow::onCheckFinished() {
    if (stopping_) {
        stopping_ = false;
        statusBar_->clearMessage();
    }
    saveKeptList();
    showSummary();
    updateEditCommands();
    updateCheckCommand();
    emit checkRunFinished();
}

// ---- commands and selection in step with the list

void MainWindow::onListChanged() {
    grid_->setVisible(!links_->isEmpty());
    filterBar_->setVisible(!links_->isEmpty());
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

// Paste follows the clipboard: it is on whenever the clipboard holds text, even on an empty list.
void MainWindow::updateEditCommands() {
    const std::size_t selected = SelectedRowCountUpToTwo(grid_->selectionModel()->selection());
    const bool idle = !isCheckRunning();
    const bool editable = selected > 0 && idle;
    for (QAction* action : {copyAction_, cutAction_, deleteAction_})
        action->setEnabled(editable);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    pasteAction_->setEnabled(idle && clipboard != nullptr && clipboard->hasText());
    openLinkAction_->setEnabled(editable && selected == 1);
    updateListCommands(idle);
    selectAllAction_->setEnabled(!links_->isEmpty());
}

// The current row and the selection move together, so Open link opens the highlighted row. A row
// the filter hides cannot be selected: the selection is then empty.
void MainWindow::selectRow(int row) {
    QItemSelectionModel* selection = grid_->selectionModel();
    const QModelIndex shown = viewIndexOf(row);
    if (!shown.isValid()) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// List rows, ascending, whatever order the grid shows them in.
std::vector<int> MainWindow::selectedRows() const {
    return view_->sourceRows(selectedViewRows());
}

// Grid rows, ascending. From the selection's ranges: asking the selection row by row costs the
// number of rows times the number of ranges, which "Select dead links" makes large.
std::vector<int> MainWindow::selectedViewRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : grid_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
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
