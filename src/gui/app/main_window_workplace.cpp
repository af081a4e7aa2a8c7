// The window as a workplace: the filter bar, the list commands with Undo and Redo, export,
// stopping a run, and saving the list through its keeper (the results store) with the report of a
// failed save.
#include "gui/app/main_window.h"

#include "core/log/log.h"
#include "core/results/verdict_group.h"
#include "core/settings/settings_table.h"
#include "gui/app/export_choice.h"
#include "gui/app/link_filter_proxy.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_edit.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/results_keeper.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/language_tables.h"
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

std::filesystem::path ToPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// How long a command's report stays in the status bar.
constexpr int CommandMessageMs = 10000;

// The filter bar's choices, in the order the list shows them.
constexpr TRowFilter RowFilters[] = {TRowFilter::All, TRowFilter::NotOk, TRowFilter::Ok,
                                     TRowFilter::Unchecked, TRowFilter::Changed};

} // namespace

// ---- composition

void MainWindow::createWorkplaceActions() {
    newListAction_ = makeAction("newListAction", -1, &MainWindow::newList);
    exportAction_ = makeAction("exportAction", -1, &MainWindow::exportResults);
    undoAction_ = makeAction("undoAction", -1, &MainWindow::undo);
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = makeAction("redoAction", -1, &MainWindow::redo);
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    if (const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z); !redoKeys.contains(shiftZ))
        redoKeys.prepend(shiftZ);
    redoAction_->setShortcuts(redoKeys);
    selectDeadAction_ = makeAction("selectDeadAction", -1, &MainWindow::selectDeadLinks);
    selectNotOkAction_ = makeAction("selectNotOkAction", -1, &MainWindow::selectNotOkLinks);
    removeDeadAction_ = makeAction("removeDeadAction", menu_icon::Remove, &MainWindow::removeDeadLinks);
    copyOkAction_ = makeAction("copyOkAction", menu_icon::Copy, &MainWindow::copyOkLinks);
    stopAction_ = makeAction("stopAction", -1, &MainWindow::stopCheck);
    stopAction_->setShortcut(Qt::Key_Escape);
    followCheckedRowAction_ = new QAction(this);
    followCheckedRowAction_->setObjectName(QStringLiteral("followCheckedRowAction"));
    followCheckedRowAction_->setCheckable(true);
    connect(followCheckedRowAction_, &QAction::toggled, this, &MainWindow::onFollowCheckedRowToggled);
    for (QAction* action : {newListAction_, exportAction_, undoAction_, redoAction_, selectDeadAction_,
                            selectNotOkAction_, removeDeadAction_, copyOkAction_, stopAction_}) {
        action->setEnabled(false);
        action->setProperty("workplace", true);
    }
    followCheckedRowAction_->setProperty("workplace", true);
    connect(undoStack_, &QUndoStack::indexChanged, this, &MainWindow::updateEditCommands);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updateEditCommands);
    connect(links_, &LinkListModel::summaryChanged, this, [this] { updateListCommands(!isCheckRunning()); });
}

void MainWindow::createFilterBar() {
    filterBar_ = new QToolBar(this);
    filterBar_->setObjectName(QStringLiteral("filterBar"));
    filterBar_->setMovable(false);
    filterBar_->setFloatable(false);
    filterBar_->toggleViewAction()->setVisible(false);
    filterStatus_ = new QComboBox(filterBar_);
    filterStatus_->setObjectName(QStringLiteral("filterStatus"));
    for (TRowFilter filter : RowFilters)
        filterStatus_->addItem(QString(), static_cast<int>(filter));
    filterText_ = new QLineEdit(filterBar_);
    filterText_->setObjectName(QStringLiteral("filterText"));
    filterText_->setClearButtonEnabled(true);
    filterBar_->addWidget(filterStatus_);
    filterBar_->addWidget(filterText_);
    addToolBar(Qt::TopToolBarArea, filterBar_);
    filterBar_->hide();
    connect(filterStatus_, &QComboBox::currentIndexChanged, this, &MainWindow::onFilterChanged);
    connect(filterText_, &QLineEdit::textChanged, this, &MainWindow::onFilterChanged);
}

void MainWindow::applyWorkplaceLanguage() {
    const WorkplaceTexts& texts = WorkplaceTextsFor(language_);
    newListAction_->setText(texts.newList.toString());
    exportAction_->setText(texts.exportResults.toString());
    undoAction_->setText(texts.undo.toString());
    redoAction_->setText(texts.redo.toString());
    selectDeadAction_->setText(texts.selectDead.toString());
    selectNotOkAction_->setText(texts.selectNotOk.toString());
    removeDeadAction_->setText(texts.removeDead.toString());
    copyOkAction_->setText(texts.copyOk.toString());
    stopAction_->setText(texts.stop.toString());
    followCheckedRowAction_->setText(texts.followCheckedRow.toString());
    const QStringView filterNames[] = {texts.filterAll, texts.filterNotOk, texts.filterOk,
                                       texts.filterUnchecked, StoreTextsFor(language_).filterChanged};
    for (int i = 0; i < filterStatus_->count(); ++i)
        filterStatus_->setItemText(i, filterNames[i].toString());
    filterText_->setPlaceholderText(texts.filterTextHint.toString());
}

// ---- commands in step with the list, the run and the clipboard

void MainWindow::updateListCommands(bool idle) {
    const TSummaryCounts& summary = links_->summary();
    undoAction_->setEnabled(idle && undoStack_->canUndo());
    redoAction_->setEnabled(idle && undoStack_->canRedo());
    newListAction_->setEnabled(idle && !links_->isEmpty());
    removeDeadAction_->setEnabled(idle && summary.Dead > 0);
    selectDeadAction_->setEnabled(summary.Dead > 0);
    selectNotOkAction_->setEnabled(summary.NotOk() > 0);
    copyOkAction_->setEnabled(summary.Ok > 0);
    exportAction_->setEnabled(!links_->isEmpty());
    stopAction_->setEnabled(!idle && !stopping_);
    const bool canCheck = idle && internet_ && !links_->isEmpty();
    checkAgainNotOkAction_->setEnabled(canCheck && summary.NotOk() > 0);
    checkAgainOlderAction_->setEnabled(canCheck);
    checkAgainSelectedAction_->setEnabled(canCheck && grid_->selectionModel()->hasSelection());
}

void MainWindow::onFilterChanged() {
    const int choice = std::max(filterStatus_->currentIndex(), 0);
    view_->setRowFilter(RowFilters[choice]);
    view_->setLinkText(filterText_->text());
    statusBar_->SetFiltered(RowFilters[choice] != TRowFilter::All || !filterText_->text().isEmpty());
    updateEditCommands();
}

void MainWindow::onFollowCheckedRowToggled(bool follow) {
    WriteSetting(setting::FollowCheckedRow, follow);
}

// ---- selecting by verdict

QModelIndex MainWindow::viewIndexOf(int row) const {
    if (row < 0 || row >= links_->rowCount())
        return {};
    return view_->mapFromSource(links_->index(row, LinkListModel::LinkColumn));
}

void MainWindow::selectDeadLinks() {
    selectShownRows([](const TLinkItem& item) { return LinkVerdict(item) == TLinkVerdict::Dead; });
}

void MainWindow::selectNotOkLinks() {
    selectShownRows([](const TLinkItem& item) { return VerdictGroupOf(item) == TVerdictGroup::NotOk; });
}

// Among the rows the filter lets through; the first of them, as the grid shows them, is current.
void MainWindow::selectShownRows(const std::function<bool(const TLinkItem&)>& wanted) {
    std::vector<int> shown;
    const int count = view_->rowCount();
    for (int viewRow = 0; viewRow < count; ++viewRow) {
        const int row = view_->mapToSource(view_->index(viewRow, 0)).row();
        if (wanted(links_->rows()[static_cast<std::size_t>(row)]))
            shown.push_back(viewRow);
    }
    selectViewRows(shown);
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
    QItemSelectionModel* selection = grid_->selectionModel();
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
        ranges.select(view_->index(shownRows[first], 0), view_->index(shownRows[i - 1], lastColumn));
        first = i;
    }
    // Cleared first: replacing one large selection by another compares their ranges pairwise.
    selection->clearSelection();
    selection->setCurrentIndex(view_->index(shownRows.front(), LinkListModel::LinkColumn),
                               QItemSelectionModel::NoUpdate);
    selection->select(ranges, QItemSelectionModel::Select);
    grid_->scrollTo(selection->currentIndex());
}

// ---- list commands

void MainWindow::pushRemoval(std::vector<int> rows) {
    if (rows.empty())
        return;
    undoStack_->push(TLinkListEdit::Removal(*links_, std::move(rows),
                                            [this](const std::vector<int>& back) { selectRows(back); }));
}

void MainWindow::undo() {
    if (undoAction_->isEnabled())
        undoStack_->undo();
}

void MainWindow::redo() {
    if (redoAction_->isEnabled())
        undoStack_->redo();
}

void MainWindow::removeDeadLinks() {
    if (!removeDeadAction_->isEnabled())
        return;
    std::vector<int> dead =
        links_->rowsWhere([](const TLinkItem& item) { return LinkVerdict(item) == TLinkVerdict::Dead; });
    const qsizetype count = static_cast<qsizetype>(dead.size());
    pushRemoval(std::move(dead));
    const DesktopTexts& texts = DesktopTextsFor(language_);
    const QString undoKey = undoAction_->shortcut().toString(QKeySequence::NativeText);
    const QString message = count == 1 ? texts.oneDeadRemoved.toString().arg(undoKey)
                                       : texts.deadRemoved.toString().arg(statusBar_->Number(count), undoKey);
    statusBar_->showMessage(message, CommandMessageMs);
}

void MainWindow::copyOkLinks() {
    const std::vector<int> ok =
        links_->rowsWhere([](const TLinkItem& item) { return VerdictGroupOf(item) == TVerdictGroup::Ok; });
    copyRows(ok);
    const DesktopTexts& texts = DesktopTextsFor(language_);
    const QString message =
        ok.empty() ? texts.noLinksCopied.toString()
        : ok.size() == 1
            ? texts.oneLinkCopied.toString()
            : texts.linksCopied.toString().arg(statusBar_->Number(static_cast<qint64>(ok.size())));
    statusBar_->showMessage(message, CommandMessageMs);
}

// Undo brings the rows back; the results store follows the list either way.
void MainWindow::newList() {
    if (!newListAction_->isEnabled())
        return;
    std::vector<int> all(static_cast<std::size_t>(links_->rowCount()));
    std::iota(all.begin(), all.end(), 0);
    pushRemoval(std::move(all));
}

// ---- export

void MainWindow::exportResults() {
    if (!exportAction_->isEnabled())
        return;
    const WorkplaceTexts& texts = WorkplaceTextsFor(language_);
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
    const TExportChoice choice = ExportChoiceFor(path, jsonLines);
    if (choice.Path != path && QFileInfo::exists(choice.Path) && !confirmReplace(choice.Path))
        return false;
    return exportResultsTo(choice.Path, choice.Format);
}

bool MainWindow::confirmReplace(const QString& path) {
    const WorkplaceTexts& texts = WorkplaceTextsFor(language_);
    QMessageBox question(QMessageBox::Warning, texts.exportCaption.toString(),
                         texts.exportReplace.toString().arg(QFileInfo(path).fileName()),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("exportReplaceQuestion"));
    question.setDefaultButton(QMessageBox::No);
    leaveRoomForTitle(question);
    const TopmostSuspender suspended(*this);
    return question.exec() == QMessageBox::Yes;
}

bool MainWindow::exportResultsTo(const QString& path, TExportFormat format) {
    const TFileWriteResult written = ExportResults(ToPath(path), links_->rows(), format);
    if (written.ok())
        return true;
    LogWarning("Export failed: " + written.Error);
    // The temporary file beside it means nothing to the user: the chosen name and the reason do.
    showNotice(QStringLiteral("exportErrorMessage"), WorkplaceTextsFor(language_).exportCaption.toString(),
               DesktopTextsFor(language_).exportFailedFor.toString().arg(
                   QDir::toNativeSeparators(path), QString::fromStdString(written.Reason)));
    return false;
}

// ---- where the list is kept

ListKeeper* MainWindow::listKeeper() const {
    if (givenListKeeper_)
        return givenListKeeper_.get();
    return keeper_;
}

// A failure is told once in the status bar (and asked about on close); every save tries again.
void MainWindow::saveKeptList() {
    if (ListKeeper* keeper = listKeeper())
        tellListSave(keeper->saveList(links_->rows()));
}

// The results store's writer reports its failures and recoveries here too, as they happen.
void MainWindow::tellListSave(const ListSaveResult& saved) {
    if (!saved.error) {
        unsavedReason_.clear();
        saveFailureTold_ = false;
        return;
    }
    LogWarning("List not saved: " + *saved.error);
    unsavedReason_ = QString::fromStdString(*saved.error);
    if (!saveFailureTold_) {
        saveFailureTold_ = true;
        statusBar_->showMessage(listNotSavedText());
    }
}

QString MainWindow::listNotSavedText() const {
    const ListKeeper* keeper = listKeeper();
    return WorkplaceTextsFor(language_).listNotSaved.toString().arg(
        QString::fromStdString(keeper ? keeper->place() : std::string()), unsavedReason_);
}

void MainWindow::setListKeeper(std::unique_ptr<ListKeeper> keeper) {
    givenListKeeper_ = std::move(keeper);
}

// Asked on close while the last save failed: the rows would be gone at the next start.
void MainWindow::offerExportOfUnsavedList() {
    if (unsavedReason_.isEmpty() || closingQuietly_)
        return;
    const WorkplaceTexts& texts = WorkplaceTextsFor(language_);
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
    if (pendingNotice_.isEmpty())
        return;
    const bool keptList = pendingNoticeName_ == QStringLiteral("keptListMessage");
    showNotice(pendingNoticeName_,
               keptList ? WorkplaceTextsFor(language_).keptListCaption.toString()
                        : StoreTextsFor(language_).storeCaption.toString(),
               pendingNotice_);
    pendingNotice_.clear();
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
