// The window as a workplace: the filter, the list commands with Undo and Redo, export,
// stopping a run, and saving the list through its keeper (the results store) with the report of a
// failed save.
#include "gui/app/window/main_window.h"

#include "core/log/log.h"
#include "core/results/verdict_group.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/link_filter_proxy.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_edit.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/list/results_keeper.h"
#include "gui/app/window/export_choice.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/package_texts.h"
#include "gui/ui/report_texts.h"
#include "gui/ui/stay_on_top.h"
#include "gui/ui/store_texts.h"
#include "gui/ui/title_room.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>
#include <QUndoStack>

#include <filesystem>
#include <numeric>

namespace bvlc {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// How long a command's report stays in the status bar.
constexpr int CommandMessageMs = 10000;

// The filter's choices, in the order the list shows them.
constexpr RowFilter RowFilters[] = {RowFilter::All, RowFilter::NotOk, RowFilter::Ok, RowFilter::Unchecked,
                                    RowFilter::Changed};

} // namespace

// ---- composition

void MainWindow::createWorkplaceActions() {
    m_newListAction = makeAction("newListAction", -1, &MainWindow::newList);
    m_exportAction = makeAction("exportAction", -1, &MainWindow::exportResults);
    m_exportReportAction = makeAction("exportReportAction", -1, &MainWindow::exportReport);
    m_undoAction = makeAction("undoAction", -1, &MainWindow::undo);
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = makeAction("redoAction", -1, &MainWindow::redo);
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); !redoKeys.contains(shiftZ))
        redoKeys.prepend(shiftZ);
    m_redoAction->setShortcuts(redoKeys);
    m_selectDeadAction = makeAction("selectDeadAction", -1, &MainWindow::selectDeadLinks);
    m_selectNotOkAction = makeAction("selectNotOkAction", -1, &MainWindow::selectNotOkLinks);
    m_selectIncompletePackagesAction =
        makeAction("selectIncompletePackagesAction", -1, &MainWindow::selectIncompletePackages);
    m_removeDeadAction = makeAction("removeDeadAction", menu_icon::Remove, &MainWindow::removeDeadLinks);
    m_copyOkAction = makeAction("copyOkAction", menu_icon::Copy, &MainWindow::copyOkLinks);
    m_stopAction = makeAction("stopAction", -1, &MainWindow::stopCheck);
    m_stopAction->setShortcut(Qt::Key_Escape);
    m_followCheckedRowAction = new QAction(this);
    m_followCheckedRowAction->setObjectName(QStringLiteral("followCheckedRowAction"));
    m_followCheckedRowAction->setCheckable(true);
    connect(m_followCheckedRowAction, &QAction::toggled, this, &MainWindow::onFollowCheckedRowToggled);
    for (QAction* action : {m_newListAction, m_exportAction, m_exportReportAction, m_undoAction, m_redoAction,
                            m_selectDeadAction, m_selectNotOkAction, m_selectIncompletePackagesAction,
                            m_removeDeadAction, m_copyOkAction, m_stopAction}) {
        action->setEnabled(false);
        action->setProperty("workplace", true);
    }
    m_followCheckedRowAction->setProperty("workplace", true);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &MainWindow::updateEditCommands);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updateEditCommands);
    connect(m_links, &LinkListModel::summaryChanged, this, [this] { updateListCommands(!isCheckRunning()); });
}

// The filter at the toolbar's end: one choice and one field, whichever way the toolbar shows. The
// field gives way first in a narrow window, so that the toolbar never makes the window wider.
void MainWindow::createToolbarFilter() {
    m_filterStatus = new QComboBox(m_toolbar);
    m_filterStatus->setObjectName(QStringLiteral("filterStatus"));
    for (RowFilter filter : RowFilters)
        m_filterStatus->addItem(QString(), static_cast<int>(filter));
    // As wide as a short choice, not the longest: its list still shows each whole.
    m_filterStatus->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_filterStatus->setMinimumContentsLength(12);
    m_filterText = new QLineEdit(m_toolbar);
    m_filterText->setObjectName(QStringLiteral("filterText"));
    m_filterText->setClearButtonEnabled(true);
    m_filterText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_filterText->setMinimumWidth(m_filterText->fontMetrics().averageCharWidth() * 8);
    m_filterText->setMaximumWidth(m_filterText->fontMetrics().averageCharWidth() * 48);
    m_filterStatusAction = m_toolbar->addWidget(m_filterStatus);
    m_filterTextAction = m_toolbar->addWidget(m_filterText);
    connect(m_filterStatus, &QComboBox::currentIndexChanged, this, &MainWindow::onFilterChanged);
    connect(m_filterText, &QLineEdit::textChanged, this, &MainWindow::onFilterChanged);
}

void MainWindow::applyWorkplaceLanguage() {
    const WorkplaceTexts& texts = workplaceTextsFor(m_language);
    m_newListAction->setText(texts.newList.toString());
    m_exportAction->setText(texts.exportResults.toString());
    m_exportReportAction->setText(reportTextsFor(m_language).action.toString());
    m_undoAction->setText(texts.undo.toString());
    m_redoAction->setText(texts.redo.toString());
    m_selectDeadAction->setText(texts.selectDead.toString());
    m_selectNotOkAction->setText(texts.selectNotOk.toString());
    m_selectIncompletePackagesAction->setText(
        packageTextsFor(m_language).selectIncompletePackages.toString());
    m_removeDeadAction->setText(texts.removeDead.toString());
    m_copyOkAction->setText(texts.copyOk.toString());
    m_stopAction->setText(texts.stop.toString());
    m_followCheckedRowAction->setText(texts.followCheckedRow.toString());
    const QStringView filterNames[] = {texts.filterAll, texts.filterNotOk, texts.filterOk,
                                       texts.filterUnchecked, storeTextsFor(m_language).filterChanged};
    for (int i = 0; i < m_filterStatus->count(); ++i)
        m_filterStatus->setItemText(i, filterNames[i].toString());
    m_filterText->setPlaceholderText(texts.filterTextHint.toString());
    m_findAction->setText(texts.filterTextHint.toString()); // Ctrl+F, as Help → Keyboard shortcuts names it
}

// ---- commands in step with the list, the run and the clipboard

void MainWindow::updateListCommands(bool idle) {
    const SummaryCounts& summary = m_links->summary();
    m_undoAction->setEnabled(idle && m_undoStack->canUndo());
    m_redoAction->setEnabled(idle && m_undoStack->canRedo());
    m_newListAction->setEnabled(idle && !m_links->isEmpty());
    m_removeDeadAction->setEnabled(idle && summary.dead > 0);
    m_selectDeadAction->setEnabled(summary.dead > 0);
    m_selectNotOkAction->setEnabled(summary.notOk() > 0);
    m_selectIncompletePackagesAction->setEnabled(m_links->shownPackageCounts().incomplete > 0);
    m_copyOkAction->setEnabled(summary.ok > 0);
    m_exportAction->setEnabled(!m_links->isEmpty());
    m_exportReportAction->setEnabled(!m_links->isEmpty());
    m_stopAction->setEnabled(!idle && !m_stopping);
    const bool canCheck = idle && m_internet && !m_links->isEmpty();
    m_checkAgainNotOkAction->setEnabled(canCheck && summary.notOk() > 0);
    m_checkAgainOlderAction->setEnabled(canCheck);
    m_checkAgainSelectedAction->setEnabled(canCheck && m_grid->selectionModel()->hasSelection());
    if (m_checkAgainMenuAction != nullptr)
        m_checkAgainMenuAction->setEnabled(canCheck);
}

void MainWindow::onFilterChanged() {
    const int choice = std::max(m_filterStatus->currentIndex(), 0);
    m_view->setRowFilter(RowFilters[choice]);
    m_view->setLinkText(m_filterText->text());
    m_statusBar->setFiltered(RowFilters[choice] != RowFilter::All || !m_filterText->text().isEmpty());
    updateEditCommands();
}

void MainWindow::onFollowCheckedRowToggled(bool follow) {
    writeSetting(setting::FollowCheckedRow, follow);
}

// ---- selecting by verdict

QModelIndex MainWindow::viewIndexOf(int row) const {
    if (row < 0 || row >= m_links->rowCount())
        return {};
    return m_view->mapFromSource(m_links->index(row, LinkListModel::LinkColumn));
}

void MainWindow::selectDeadLinks() {
    selectShownRows([](const LinkItem& item) { return linkVerdict(item) == LinkVerdict::Dead; });
}

void MainWindow::selectNotOkLinks() {
    selectShownRows([](const LinkItem& item) { return verdictGroupOf(item) == VerdictGroup::NotOk; });
}

// Every row of a package with a missing or dead part, among the rows the filter lets through.
void MainWindow::selectIncompletePackages() {
    const PackageList& list = m_links->packages();
    std::vector<int> rows;
    for (std::size_t row = 0; row < list.packageOfMember.size(); ++row) {
        const std::optional<std::size_t> package = list.packageOfMember[row];
        if (package && list.packages[*package].state == PackageState::Incomplete)
            rows.push_back(static_cast<int>(row));
    }
    selectRows(rows);
}

// Among the rows the filter lets through; the first of them, as the grid shows them, is current.
void MainWindow::selectShownRows(const std::function<bool(const LinkItem&)>& wanted) {
    std::vector<int> shown;
    const int count = m_view->rowCount();
    for (int viewRow = 0; viewRow < count; ++viewRow) {
        const int row = m_view->mapToSource(m_view->index(viewRow, 0)).row();
        if (wanted(m_links->rows()[static_cast<std::size_t>(row)]))
            shown.push_back(viewRow);
    }
    selectViewRows(shown);
    m_grid->setFocus(Qt::OtherFocusReason); // so that Del and Ctrl+Z act on what was selected
}

// List rows, for instance those Undo has put back.
void MainWindow::selectRows(const std::vector<int>& rows) {
    std::vector<int> shown;
    for (int row : rows) {
        if (const QModelIndex index = viewIndexOf(row); index.isValid())
            shown.push_back(index.row());
    }
    std::sort(shown.begin(), shown.end());
    selectViewRows(shown);
}

// One selection range per run of neighbouring grid rows: selecting many rows stays cheap.
void MainWindow::selectViewRows(const std::vector<int>& shownRows) {
    QItemSelectionModel* selection = m_grid->selectionModel();
    if (shownRows.empty()) {
        selection->clear();
        return;
    }
    QItemSelection ranges;
    const int lastColumn = LinkListModel::ColumnCount - 1;
    std::size_t first = 0;
    for (std::size_t i = 1; i <= shownRows.size(); ++i) {
        if (i < shownRows.size() && shownRows[i] == shownRows[i - 1] + 1)
            continue;
        ranges.select(m_view->index(shownRows[first], 0), m_view->index(shownRows[i - 1], lastColumn));
        first = i;
    }
    // Cleared first: replacing one large selection by another compares their ranges pairwise.
    selection->clearSelection();
    selection->setCurrentIndex(m_view->index(shownRows.front(), LinkListModel::LinkColumn),
                               QItemSelectionModel::NoUpdate);
    selection->select(ranges, QItemSelectionModel::Select);
    m_grid->scrollTo(selection->currentIndex());
}

// ---- list commands

void MainWindow::pushRemoval(std::vector<int> rows) {
    if (rows.empty())
        return;
    std::vector<LinkItem> items;
    items.reserve(rows.size());
    for (const int row : rows) {
        if (row >= 0 && row < m_links->rowCount())
            items.push_back(m_links->rows()[static_cast<std::size_t>(row)]);
    }
    // Records leave the store with their row; Undo brings them back with it.
    auto checks = std::make_shared<const std::vector<LinkChecks>>(checksForUndo(items));
    m_undoStack->push(
        LinkListEdit::removal(*m_links, std::move(rows), [this, checks](const std::vector<int>& back) {
            restoreChecksOfRows(back, *checks);
            selectRows(back);
        }));
}

void MainWindow::undo() {
    if (!m_undoAction->isEnabled())
        return;
    m_undoStack->undo();
    m_grid->setFocus(Qt::OtherFocusReason); // on the rows it put back
}

void MainWindow::redo() {
    if (!m_redoAction->isEnabled())
        return;
    m_undoStack->redo();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void MainWindow::removeDeadLinks() {
    if (!m_removeDeadAction->isEnabled())
        return;
    std::vector<int> dead =
        m_links->rowsWhere([](const LinkItem& item) { return linkVerdict(item) == LinkVerdict::Dead; });
    const qsizetype count = static_cast<qsizetype>(dead.size());
    pushRemoval(std::move(dead));
    const DesktopTexts& texts = desktopTextsFor(m_language);
    const QString undoKey = m_undoAction->shortcut().toString(QKeySequence::NativeText);
    const QString message = count == 1
                                ? texts.oneDeadRemoved.toString().arg(undoKey)
                                : texts.deadRemoved.toString().arg(m_statusBar->number(count), undoKey);
    m_statusBar->showMessage(message, CommandMessageMs);
}

void MainWindow::copyOkLinks() {
    const std::vector<int> ok =
        m_links->rowsWhere([](const LinkItem& item) { return verdictGroupOf(item) == VerdictGroup::Ok; });
    copyRows(ok);
    const DesktopTexts& texts = desktopTextsFor(m_language);
    const QString message =
        ok.empty() ? texts.noLinksCopied.toString()
        : ok.size() == 1
            ? texts.oneLinkCopied.toString()
            : texts.linksCopied.toString().arg(m_statusBar->number(static_cast<qint64>(ok.size())));
    m_statusBar->showMessage(message, CommandMessageMs);
}

// Undo brings the rows back; the results store follows the list either way.
void MainWindow::newList() {
    if (!m_newListAction->isEnabled())
        return;
    std::vector<int> all(static_cast<std::size_t>(m_links->rowCount()));
    std::iota(all.begin(), all.end(), 0);
    pushRemoval(std::move(all));
}

// ---- export

void MainWindow::exportResults() {
    if (!m_exportAction->isEnabled())
        return;
    const WorkplaceTexts& texts = workplaceTextsFor(m_language);
    const QString csvFilter = texts.exportCsvFilter.toString();
    const QString jsonLinesFilter = texts.exportJsonLinesFilter.toString();
    QString chosenFilter = csvFilter;
    QString path;
    {
        const TopmostSuspender suspended(*this);
        path =
            QFileDialog::getSaveFileName(this, texts.exportCaption.toString(), QString(),
                                         csvFilter + QStringLiteral(";;") + jsonLinesFilter, &chosenFilter);
    }
    if (!path.isEmpty())
        exportToChosenName(path, chosenFilter == jsonLinesFilter);
}

// The dialog asked about the name as typed; the extension we add makes another name, so ask again.
bool MainWindow::exportToChosenName(const QString& path, bool jsonLines) {
    const ExportChoice choice = exportChoiceFor(path, jsonLines);
    if (choice.path != path && QFileInfo::exists(choice.path) && !confirmReplace(choice.path))
        return false;
    return exportResultsTo(choice.path, choice.format);
}

bool MainWindow::confirmReplace(const QString& path) {
    const WorkplaceTexts& texts = workplaceTextsFor(m_language);
    QMessageBox question(QMessageBox::Warning, texts.exportCaption.toString(),
                         texts.exportReplace.toString().arg(QFileInfo(path).fileName()),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("exportReplaceQuestion"));
    question.setDefaultButton(QMessageBox::No);
    leaveRoomForTitle(question);
    const TopmostSuspender suspended(*this);
    return question.exec() == QMessageBox::Yes;
}

bool MainWindow::exportResultsTo(const QString& path, ExportFormat format) {
    const FileWriteResult written = bvlc::exportResults(toPath(path), m_links->rows(), format);
    if (written.ok())
        return true;
    tellExportFailure(workplaceTextsFor(m_language).exportCaption.toString(), path, written);
    return false;
}

void MainWindow::tellExportFailure(const QString& caption, const QString& path,
                                   const FileWriteResult& written) {
    logWarning("Export failed: " + written.error);
    // The temporary file beside it means nothing to the user: the chosen name and the reason do.
    showNotice(QStringLiteral("exportErrorMessage"), caption,
               desktopTextsFor(m_language)
                   .exportFailedFor.toString()
                   .arg(QDir::toNativeSeparators(path), QString::fromStdString(written.reason)));
}

// ---- where the list is kept

ListKeeper* MainWindow::listKeeper() const {
    if (m_givenListKeeper)
        return m_givenListKeeper.get();
    return m_keeper;
}

// A failure is told once in the status bar (and asked about on close); every save tries again.
void MainWindow::saveKeptList() {
    if (ListKeeper* keeper = listKeeper())
        tellListSave(keeper->saveList(m_links->rows()));
}

// The results store's writer reports its failures and recoveries here too, as they happen.
void MainWindow::tellListSave(const ListSaveResult& saved) {
    if (!saved.error) {
        m_unsavedReason.clear();
        m_saveFailureTold = false;
        return;
    }
    logWarning("List not saved: " + *saved.error);
    m_unsavedReason = QString::fromStdString(*saved.error);
    if (!m_saveFailureTold) {
        m_saveFailureTold = true;
        m_statusBar->showMessage(listNotSavedText());
    }
}

QString MainWindow::listNotSavedText() const {
    const ListKeeper* keeper = listKeeper();
    return workplaceTextsFor(m_language)
        .listNotSaved.toString()
        .arg(QString::fromStdString(keeper ? keeper->place() : std::string()), m_unsavedReason);
}

void MainWindow::setListKeeper(std::unique_ptr<ListKeeper> keeper) {
    m_givenListKeeper = std::move(keeper);
}

// Asked on close while the last save failed: the rows would be gone at the next start.
void MainWindow::offerExportOfUnsavedList() {
    if (m_unsavedReason.isEmpty() || m_closingQuietly)
        return;
    const WorkplaceTexts& texts = workplaceTextsFor(m_language);
    QMessageBox question(QMessageBox::Warning, texts.keptListCaption.toString(),
                         listNotSavedText() + QStringLiteral(" \u2014 ") + texts.exportNow.toString(),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("listNotSavedQuestion"));
    question.setDefaultButton(QMessageBox::Yes);
    bool exportNow = false;
    {
        const TopmostSuspender suspended(*this);
        exportNow = question.exec() == QMessageBox::Yes;
    }
    if (exportNow)
        exportResults();
}

// ---- messages

void MainWindow::showPendingNotice() {
    if (m_pendingNotice.isEmpty())
        return;
    const bool keptList = m_pendingNoticeName == QStringLiteral("keptListMessage");
    showNotice(m_pendingNoticeName,
               keptList ? workplaceTextsFor(m_language).keptListCaption.toString()
                        : storeTextsFor(m_language).storeCaption.toString(),
               m_pendingNotice);
    m_pendingNotice.clear();
}

// Window-modal but not blocking: the window's event loop goes on while it is open.
void MainWindow::showNotice(const QString& name, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    leaveRoomForTitle(*box);
    box->open();
}

} // namespace bvlc
