// The window and its results store: where the list and its results are kept, opening another
// store, and checking again the rows that need it.
#include "gui/app/main_window.h"

#include "core/log/log.h"
#include "core/platform/atomic_file.h"
#include "core/platform/data_folder.h"
#include "core/results/kept_list_file.h"
#include "core/results/results_store.h"
#include "core/results/verdict_group.h"
#include "core/settings/settings_table.h"
#include "gui/app/check_controller.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/results_keeper.h"
#include "gui/ui/language_tables.h"
#include "gui/ui/stay_on_top.h"
#include "gui/ui/store_texts.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QUndoStack>

namespace bvlc {

namespace {

// Closing waits this long for the last results; a store still locked then is reported in the log.
constexpr std::chrono::milliseconds FinalWriteWait{5000};

std::filesystem::path ToFilePath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QString FromFilePath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QString StoreNotice(const StoreStart& start, const QString& file, const StoreTexts& texts) {
    const QString detail = QString::fromStdString(start.detail);
    switch (start.outcome) {
    case StoreStartOutcome::SetAside:
        return texts.storeSetAside.toString().arg(FromFilePath(start.setAsidePath), detail);
    case StoreStartOutcome::InUse:
        return texts.storeInUse.toString().arg(file);
    case StoreStartOutcome::Unusable:
        return texts.storeUnusable.toString().arg(file, detail);
    default:
        return {};
    }
}

QString KeptListNotice(const TKeptListLoad& load, const QString& file, const WorkplaceTexts& texts) {
    if (load.SetAsidePath.empty())
        return texts.keptListNotSetAside.toString().arg(file, QString::fromStdString(load.Detail));
    const QString setAside = FromFilePath(load.SetAsidePath);
    if (load.Outcome == TKeptListOutcome::NewerVersion)
        return texts.keptListNewer.toString().arg(setAside);
    return texts.keptListDamaged.toString().arg(setAside);
}

} // namespace

void MainWindow::createResultsActions() {
    openResultsAction_ = makeAction("openResultsAction", -1, &MainWindow::openResults);
    checkAgainNotOkAction_ = makeAction("checkAgainNotOkAction", -1, &MainWindow::checkAgainNotOk);
    checkAgainOlderAction_ = makeAction("checkAgainOlderAction", -1, &MainWindow::checkAgainOlder);
    checkAgainSelectedAction_ = makeAction("checkAgainSelectedAction", -1, &MainWindow::checkAgainSelected);
    // The list commands' captions have a test of their own.
    for (QAction* action :
         {openResultsAction_, checkAgainNotOkAction_, checkAgainOlderAction_, checkAgainSelectedAction_})
        action->setProperty("workplace", true);
    checkAgainMenu_ = new QMenu(this);
    checkAgainMenu_->setObjectName(QStringLiteral("checkAgainMenu"));
    checkAgainMenu_->addActions({checkAgainNotOkAction_, checkAgainOlderAction_, checkAgainSelectedAction_});
    // Enabled as the list and the run allow, each time the menu opens.
    connect(checkAgainMenu_, &QMenu::aboutToShow, this, &MainWindow::updateEditCommands);
}

void MainWindow::applyResultsLanguage() {
    const StoreTexts& texts = StoreTextsFor(language_);
    openResultsAction_->setText(texts.openResults.toString());
    checkAgainMenu_->setTitle(texts.checkAgain.toString());
    checkAgainNotOkAction_->setText(texts.checkAgainNotOk.toString());
    checkAgainOlderAction_->setText(texts.checkAgainOlder.toString());
    checkAgainSelectedAction_->setText(texts.checkAgainSelected.toString());
}

// ---- where the list is kept

void MainWindow::restoreResults() {
    const std::filesystem::path folder = ToFilePath(dataFolder_);
    const std::filesystem::path file = ResultsStorePathIn(folder);
    if (file.empty())
        return;
    const std::filesystem::path keptList = KeptListPathIn(folder);
    // Saves of the kept list that a kill cut off leave their temporary files; nothing else would
    // ever remove them.
    if (const std::size_t stale = removeStaleTemporaryFiles(folder); stale > 0)
        LogInfo("Removed " + std::to_string(stale) + " temporary files of unfinished saves");
    const StoreStart start = keeper_->open(file, keptList);
    tellStoreStart(start);
    if (start.keptListFault) {
        pendingNotice_ =
            KeptListNotice(*start.keptListFault, FromFilePath(keptList), WorkplaceTextsFor(language_));
        pendingNoticeName_ = QStringLiteral("keptListMessage");
        if (shown_)
            showPendingNotice();
    }
}

void MainWindow::tellStoreStart(const StoreStart& start) {
    if (start.outcome == StoreStartOutcome::Migrated)
        LogInfo("Kept list moved into the results store " + keeper_->file().string() +
                "; the old file is now " + start.keptListAside.string());
    if (!start.detail.empty())
        LogWarning("Results store " + keeper_->file().string() + ": " + start.detail);
    if (!start.needsTelling())
        return;
    pendingNotice_ = StoreNotice(start, resultsFile(), StoreTextsFor(language_));
    pendingNoticeName_ = QStringLiteral("resultsStoreMessage");
    if (shown_)
        showPendingNotice();
}

bool MainWindow::openResultsFile(const QString& path) {
    if (isCheckRunning() || path.isEmpty())
        return false;
    flushResults();
    // The edits of the list before belong to the store before.
    undoStack_->clear();
    const StoreStart start = keeper_->open(ToFilePath(path), {});
    tellStoreStart(start);
    return start.writable();
}

QString MainWindow::resultsFile() const {
    return FromFilePath(keeper_->file());
}

bool MainWindow::flushResults() {
    if (keeper_ == nullptr)
        return true;
    const StoreStep step = keeper_->flush(FinalWriteWait);
    if (!step.ok())
        LogWarning("Results not all stored: " + step.detail);
    return step.ok();
}

void MainWindow::openResults() {
    if (isCheckRunning())
        return;
    const StoreTexts& texts = StoreTextsFor(language_);
    QString path;
    {
        const TopmostSuspender suspended(*this);
        path = QFileDialog::getOpenFileName(this, texts.openResults.toString().remove(QLatin1Char('&')),
                                            FromFilePath(keeper_->file().parent_path()),
                                            texts.openResultsFilter.toString());
    }
    openResultsFile(path);
}

// ---- checking again

namespace {

template <typename Predicate>
std::vector<bool> RowsWhere(const std::vector<TLinkItem>& rows, Predicate wanted) {
    std::vector<bool> chosen(rows.size(), false);
    for (std::size_t row = 0; row < rows.size(); ++row)
        chosen[row] = wanted(rows[row]);
    return chosen;
}

bool AnyChosen(const std::vector<bool>& chosen) {
    return std::find(chosen.begin(), chosen.end(), true) != chosen.end();
}

} // namespace

void MainWindow::checkAgainNotOk() {
    if (!checkAgainNotOkAction_->isEnabled())
        return;
    const auto chosen = RowsWhere(
        links_->rows(), [](const TLinkItem& item) { return VerdictGroupOf(item) == TVerdictGroup::NotOk; });
    if (AnyChosen(chosen))
        startCheck(chosen);
}

void MainWindow::checkAgainOlder() {
    if (!checkAgainOlderAction_->isEnabled())
        return;
    if (olderDialog_ == nullptr) {
        olderDialog_ = new QInputDialog(this);
        olderDialog_->setObjectName(QStringLiteral("checkAgainOlderDialog"));
        olderDialog_->setInputMode(QInputDialog::IntInput);
        olderDialog_->setIntRange(setting::RecheckDays.minimum, setting::RecheckDays.maximum);
        connect(olderDialog_, &QInputDialog::intValueSelected, this, [this](int days) {
            WriteSetting(setting::RecheckDays, days);
            checkLinksNotCheckedFor(days);
        });
    }
    const StoreTexts& texts = StoreTextsFor(language_);
    olderDialog_->setWindowTitle(texts.olderCaption.toString());
    olderDialog_->setLabelText(texts.olderLabel.toString());
    olderDialog_->setIntValue(ReadSetting(setting::RecheckDays));
    olderDialog_->open();
}

// Never checked counts as not checked for any number of days.
void MainWindow::checkLinksNotCheckedFor(int days) {
    const StoreTime now = links_->now();
    const std::chrono::seconds age = std::chrono::hours(24) * days;
    const auto chosen = RowsWhere(links_->rows(), [&](const TLinkItem& item) {
        return !item.History.checkedAt || now - *item.History.checkedAt >= age;
    });
    if (AnyChosen(chosen))
        startCheck(chosen);
}

void MainWindow::checkAgainSelected() {
    if (!checkAgainSelectedAction_->isEnabled())
        return;
    std::vector<bool> chosen(links_->rows().size(), false);
    for (int row : selectedRows())
        chosen[static_cast<std::size_t>(row)] = true;
    if (AnyChosen(chosen))
        startCheck(chosen);
}

} // namespace bvlc
