// The window's commands: intake, editing, the check run, and keeping the commands and the grid's
// selection in step with the list.
#include "gui/app/window/main_window.h"

#include "core/log/log.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_filter_proxy.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_edit.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/list/list_scheduler.h"
#include "gui/app/list/row_drag.h"
#include "gui/app/list/status_words.h"
#include "gui/app/window/manual_page.h"
#include "gui/app/window/shortcut_list.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/help_texts.h"
#include "gui/ui/intake_texts.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/package_texts.h"
#include "gui/ui/stay_on_top.h"
#include "gui/ui/store_texts.h"
#include "gui/ui/url_opener.h"

#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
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

// The grid's own rows are already in the list: they go only onto another list in the side panel.
bool isOwnRowDrag(const QDropEvent& event) {
    return event.mimeData() != nullptr && !draggedRows(*event.mimeData()).isEmpty();
}

QStringList localFiles(const QMimeData& data) {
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
std::size_t selectedRowCountUpToTwo(const QItemSelection& selection) {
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
IntakeCounts MainWindow::takeLinksFrom(const QString& text) {
    try {
        const QByteArray utf8 = text.toUtf8();
        return takeLinksFromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    } catch (const std::bad_alloc&) {
        return IntakeCounts{0, 0, true};
    }
}

IntakeCounts MainWindow::takeLinksFromUtf8(std::string_view text, std::string_view sourceFile) {
    return takeArrivingLinks([&] { return m_links->addLinksFromText(text, sourceFile); });
}

// The rows that arrive can be taken back with Undo.
IntakeCounts MainWindow::takeArrivingLinks(const std::function<IntakeCounts()>& add) {
    const int before = m_links->rowCount();
    IntakeCounts counts;
    try {
        counts = add();
    } catch (const std::bad_alloc&) {
        return IntakeCounts{0, 0, true};
    }
    if (counts.added > 0)
        m_undoStack->push(LinkListEdit::arrival(*m_links, before, m_links->rowCount() - before,
                                                [this](const std::vector<int>& rows) { selectRows(rows); }));
    return counts;
}

// Problems name the file and say why it gave nothing, so that "0 links added" never stands alone.
void MainWindow::showIntakeCounts(const IntakeCounts& counts, const QStringList& problems,
                                  const QString& source) {
    constexpr int MessageMs = 10000;
    QString text = QString::fromStdString(intakeCountsText(counts, isGerman(m_language)));
    for (const QString& problem : problems)
        text += QStringLiteral("; ") + problem;
    m_statusBar->showMessage(source.isEmpty() ? text : source.arg(text), MessageMs);
}

std::size_t MainWindow::addLinksFromText(const QString& text) {
    const IntakeCounts counts = takeLinksFrom(text);
    showIntakeCounts(counts, pageOfferFor(text));
    const std::size_t added = counts.added;
    if (added > 0) {
        selectRow(m_links->rowCount() - 1);
        if (m_grid->isEnabled())
            m_grid->setFocus();
    }
    return added;
}

bool MainWindow::dropLinks(const QMimeData& mime) {
    if (const QStringList files = localFiles(mime); !files.isEmpty()) {
        m_fileIntake->read(files);
        return true;
    }
    if (mime.hasText()) {
        addLinksFromText(mime.text());
        return true;
    }
    return false;
}

void MainWindow::showManual() {
    const TopmostSuspender suspended(*this);
    showManualPage(*this, helpTextsFor(m_language).manualCaption.toString(), m_language);
}

void MainWindow::showKeyboardShortcuts() {
    const HelpTexts& texts = helpTextsFor(m_language);
    const TopmostSuspender suspended(*this);
    showShortcutList(*this, texts.shortcutsCaption.toString(), texts.commandHeader.toString(),
                     texts.keysHeader.toString());
}

void MainWindow::addLinksFromChosenFiles() {
    if (isReadingFiles())
        return;
    const IntakeTexts& texts = intakeTextsFor(m_language);
    QStringList files;
    {
        const TopmostSuspender suspended(*this);
        files = QFileDialog::getOpenFileNames(this, texts.addFromFile.toString().remove(QLatin1Char('&')),
                                              QString(), texts.addFromFileFilter.toString());
    }
    if (!files.isEmpty())
        m_fileIntake->read(files);
}

bool MainWindow::isReadingFiles() const {
    return m_fileIntake->busy();
}

// One message and one Undo for the whole drop, however many files it holds.
void MainWindow::takeFileTexts(std::vector<FileText> files) {
    const bool german = isGerman(m_language);
    IntakeCounts counts;
    QStringList problems;
    m_undoStack->beginMacro(QString());
    for (FileText& file : files) {
        const QString name = QFileInfo(file.path).fileName();
        if (file.read.failure) {
            problems << name + QStringLiteral(": ") +
                            QString::fromStdString(linkFileFailureText(*file.read.failure, german));
            continue;
        }
        const IntakeCounts taken = takeLinksFromUtf8(file.read.text, file.path.toStdString());
        file.read.text = std::string(); // a big file's text goes as soon as its links are in
        if (taken.added == 0 && taken.alreadyListed == 0 && !taken.outOfMemory)
            problems << name + (german ? QStringLiteral(": keine Links darin")
                                       : QStringLiteral(": no links in it"));
        counts += taken;
    }
    m_undoStack->endMacro();
    logInfo("Files read: " + std::to_string(files.size()) + ", links added: " + std::to_string(counts.added));
    // Files handed over by a later start are read here too; their message names where they came from.
    showIntakeCounts(counts, problems, std::exchange(m_intakeSource, QString()));
    if (counts.added > 0) {
        selectRow(m_links->rowCount() - 1);
        if (m_grid->isEnabled()) // as after a paste: the keys act on the rows that came
            m_grid->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindow::pasteLinks() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime != nullptr && mime->hasText())
        addLinksFromText(mime->text());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (isOwnRowDrag(*event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (isOwnRowDrag(*event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime != nullptr && !isOwnRowDrag(*event) && dropLinks(*mime)) {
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
    for (const QString& link : m_links->linksAt(rows))
        text += link + QStringLiteral("\r\n");
    m_ownClipboardText = text; // the clipboard watch knows it for the program's own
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
        if (last < m_view->rowCount() - 1)
            target = last + 1 - static_cast<int>(shown.size());
        else if (first > 0)
            target = first - 1;
    }
    pushRemoval(selectedRows());
    if (target >= 0)
        selectRow(m_view->mapToSource(m_view->index(target, 0)).row());
    else
        m_grid->selectionModel()->clear();
}

void MainWindow::selectAllLinks() {
    m_grid->selectAll();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void MainWindow::openLink() {
    if (!m_openLinkAction->isEnabled())
        return;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    const QString link = m_links->linkAt(m_view->mapToSource(current).row());
    if (!openWebUrl(link)) {
        const DesktopTexts& texts = desktopTextsFor(m_language);
        showNotice(QStringLiteral("openLinkMessage"), texts.noBrowserCaption.toString(),
                   texts.noBrowser.toString().arg(link));
    }
}

// ---- the check run

void MainWindow::setProbeServices(std::function<ProbeServices()> services) {
    m_scheduler->setProbeServices(services);
    m_checker->setProbeServices(std::move(services));
}

bool MainWindow::isCheckRunning() const {
    return m_checker != nullptr && m_checker->isRunning();
}

void MainWindow::checkLinks() {
    startCheck({});
}

bool MainWindow::startCheck(std::vector<bool> chosenRows) {
    if (!m_checker->start(checkOptionsFromSettings(), std::move(chosenRows)))
        return false;
    showCheckTimeout();
    updateCheckCommand();
    updateEditCommands();
    showSummary();
    return true;
}

// Timed-out rows name the time-out of the run that judged them.
void MainWindow::showCheckTimeout() {
    const auto timeout = std::chrono::duration_cast<std::chrono::seconds>(checkOptionsFromSettings().timeout);
    m_links->setCheckTimeout(static_cast<int>(timeout.count()));
}

// Shown once there is something to sum up: during a run and while any row holds a result.
void MainWindow::showSummary() {
    const SummaryCounts& counts = m_links->summary();
    const bool shown = counts.total() > 0 && (isCheckRunning() || counts.unchecked < counts.total());
    QString words = shown ? summaryWords(counts, m_language) : QString();
    if (shown && !isCheckRunning() && m_checker->newlyDead() > 0)
        words += QStringLiteral(" · ") +
                 storeTextsFor(m_language).newlyDeadSummary.toString().arg(m_checker->newlyDead());
    if (const QString packages = packageSummaryWords(m_links->shownPackageCounts(), m_language);
        shown && !packages.isEmpty())
        words += QStringLiteral(" · ") + packages;
    m_statusBar->showSummary(words);
}

void MainWindow::stopCheck() {
    if (!isCheckRunning())
        return;
    m_checker->requestAbort();
    m_stopping = true;
    m_stopAction->setEnabled(false);
    m_statusBar->showMessage(workplaceTextsFor(m_language).stopping.toString());
}

// The row being checked becomes the current one; the grid scrolls to it only when the user asked
// it to follow the run.
void MainWindow::onRowStarted(int row) {
    const bool follow = m_followCheckedRowAction->isChecked();
    const bool scrolls = m_grid->hasAutoScroll();
    m_grid->setAutoScroll(follow); // a new current row scrolls the grid only when it follows
    selectRow(row);
    m_grid->setAutoScroll(scrolls);
}

void MainWindow::onCheckProgress(int visited, int total) {
    m_statusBar->showProgress(visited, total, m_checker->waitingCount());
}

void MainWindow::onCheckFinished() {
    if (m_stopping) {
        m_stopping = false;
        m_statusBar->clearMessage();
    }
    saveKeptList();
    showSummary();
    updateEditCommands();
    updateCheckCommand();
    emit checkRunFinished();
}

// ---- commands and selection in step with the list

void MainWindow::onListChanged() {
    m_grid->setVisible(!m_links->isEmpty());
    showToolbarParts();
    updateCheckCommand();
    updateEditCommands();
}

void MainWindow::updateCheckCommand() {
    // A running check keeps the command off even when rows arrive during the run.
    const bool enabled = m_internet && !m_links->isEmpty() && !isCheckRunning();
    m_checkAction->setEnabled(enabled);
    m_checkAction->setIcon(
        m_icons.menuIconImageList.icon(enabled ? menu_icon::CheckEnabled : menu_icon::CheckDisabled));
    menuBar()->update();
}

// Paste follows the clipboard: it is on whenever the clipboard holds text, even on an empty list.
void MainWindow::updateEditCommands() {
    const std::size_t selected = selectedRowCountUpToTwo(m_grid->selectionModel()->selection());
    const bool idle = !isCheckRunning();
    const bool editable = selected > 0 && idle;
    for (QAction* action : {m_copyAction, m_cutAction, m_deleteAction})
        action->setEnabled(editable);
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    m_pasteAction->setEnabled(idle && clipboard != nullptr && clipboard->hasText());
    m_openLinkAction->setEnabled(editable && selected == 1);
    updateListCommands(idle);
    m_selectAllAction->setEnabled(!m_links->isEmpty());
}

// The current row and the selection move together, so Open link opens the highlighted row. A row
// the filter hides cannot be selected: the selection is then empty.
void MainWindow::selectRow(int row) {
    QItemSelectionModel* selection = m_grid->selectionModel();
    const QModelIndex shown = viewIndexOf(row);
    if (!shown.isValid()) {
        selection->clear();
        return;
    }
    selection->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// List rows, ascending, whatever order the grid shows them in.
std::vector<int> MainWindow::selectedRows() const {
    return m_view->sourceRows(selectedViewRows());
}

// Grid rows, ascending. From the selection's ranges: asking the selection row by row costs the
// number of rows times the number of ranges, which "Select dead links" makes large.
std::vector<int> MainWindow::selectedViewRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : m_grid->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void MainWindow::showGridMenu(const QPoint& position) {
    updateEditCommands();
    m_gridMenu->popup(m_grid->viewport()->mapToGlobal(position));
}

void MainWindow::onGridKey(int key) {
    if (!m_grid->selectionModel()->hasSelection())
        return;
    if (key == Qt::Key_Delete && m_deleteAction->isEnabled())
        deleteLinks();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_checkAction->isEnabled())
        checkLinks();
}

} // namespace bvlc
