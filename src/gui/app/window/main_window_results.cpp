// The window and its results store: where the list and its results are kept, opening another
// store, and checking again the rows that need it.
#include "gui/app/window/main_window.h"

#include "core/log/log.h"
#include "core/platform/atomic_file.h"
#include "core/platform/data_folder.h"
#include "core/results/kept_list_file.h"
#include "core/results/results_store.h"
#include "core/results/verdict_group.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/list/results_keeper.h"
#include "gui/app/list/watched_lists.h"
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

std::filesystem::path toFilePath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QString fromFilePath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QString storeNotice(const StoreStart& start, const QString& file, const StoreTexts& texts) {
    const QString detail = QString::fromStdString(start.detail);
    switch (start.outcome) {
    case StoreStartOutcome::SetAside:
        return texts.storeSetAside.toString().arg(fromFilePath(start.setAsidePath), detail);
    case StoreStartOutcome::InUse:
        return texts.storeInUse.toString().arg(file);
    case StoreStartOutcome::Unusable:
    case StoreStartOutcome::ReadOnly:
        return texts.storeUnusable.toString().arg(file, detail);
    default:
        return {};
    }
}

QString keptListNotice(const KeptListLoad& load, const QString& file, const WorkplaceTexts& texts) {
    if (load.setAsidePath.empty())
        return texts.keptListNotSetAside.toString().arg(file, QString::fromStdString(load.detail));
    const QString setAside = fromFilePath(load.setAsidePath);
    if (load.outcome == KeptListOutcome::NewerVersion)
        return texts.keptListNewer.toString().arg(setAside);
    return texts.keptListDamaged.toString().arg(setAside);
}

} // namespace

void MainWindow::createResultsActions() {
    m_openResultsAction = makeAction("openResultsAction", -1, &MainWindow::openResults);
    m_checkAgainNotOkAction = makeAction("checkAgainNotOkAction", -1, &MainWindow::checkAgainNotOk);
    m_checkAgainOlderAction = makeAction("checkAgainOlderAction", -1, &MainWindow::checkAgainOlder);
    m_checkAgainSelectedAction = makeAction("checkAgainSelectedAction", -1, &MainWindow::checkAgainSelected);
    // The list commands' captions have a test of their own.
    for (QAction* action :
         {m_openResultsAction, m_checkAgainNotOkAction, m_checkAgainOlderAction, m_checkAgainSelectedAction})
        action->setProperty("workplace", true);
    m_checkAgainMenu = new QMenu(this);
    m_checkAgainMenu->setObjectName(QStringLiteral("checkAgainMenu"));
    m_checkAgainMenu->addActions(
        {m_checkAgainNotOkAction, m_checkAgainOlderAction, m_checkAgainSelectedAction});
    // Enabled as the list and the run allow, each time the menu opens.
    connect(m_checkAgainMenu, &QMenu::aboutToShow, this, &MainWindow::updateEditCommands);
}

void MainWindow::applyResultsLanguage() {
    const StoreTexts& texts = storeTextsFor(m_language);
    m_openResultsAction->setText(texts.openResults.toString());
    m_checkAgainMenu->setTitle(texts.checkAgain.toString());
    m_checkAgainNotOkAction->setText(texts.checkAgainNotOk.toString());
    m_checkAgainOlderAction->setText(texts.checkAgainOlder.toString());
    m_checkAgainSelectedAction->setText(texts.checkAgainSelected.toString());
}

// ---- where the list is kept

void MainWindow::restoreResults() {
    const std::filesystem::path folder = toFilePath(m_dataFolder);
    if (folder.empty())
        return;
    m_watchedLists->load();
    const std::filesystem::path file = m_watchedLists->storePath(m_watchedLists->shown());
    // Only the first list takes over an old kept list: it is where earlier versions kept theirs.
    const std::filesystem::path keptList =
        file == resultsStorePathIn(folder) ? keptListPathIn(folder) : std::filesystem::path();
    // Saves of the kept list that a kill cut off leave their temporary files; nothing else would
    // ever remove them.
    if (const std::size_t stale = removeStaleTemporaryFiles(folder); stale > 0)
        logInfo("Removed " + std::to_string(stale) + " temporary files of unfinished saves");
    const StoreStart start = m_keeper->open(file, keptList);
    tellStoreStart(start);
    if (start.keptListFault) {
        m_pendingNotice =
            keptListNotice(*start.keptListFault, fromFilePath(keptList), workplaceTextsFor(m_language));
        m_pendingNoticeName = QStringLiteral("keptListMessage");
        if (m_shown)
            showPendingNotice();
    }
}

void MainWindow::tellStoreStart(const StoreStart& start) {
    if (start.outcome == StoreStartOutcome::Migrated)
        logInfo("Kept list moved into the results store " + m_keeper->file().string() +
                "; the old file is now " + start.keptListAside.string());
    if (!start.detail.empty())
        logWarning("Results store " + m_keeper->file().string() + ": " + start.detail);
    if (!start.needsTelling())
        return;
    m_pendingNotice = storeNotice(start, resultsFile(), storeTextsFor(m_language));
    m_pendingNoticeName = QStringLiteral("resultsStoreMessage");
    if (m_shown)
        showPendingNotice();
}

bool MainWindow::openResultsFile(const QString& path) {
    if (isCheckRunning() || path.isEmpty())
        return false;
    flushResults();
    // The edits of the list before belong to the store before.
    m_undoStack->clear();
    const StoreStart start = m_keeper->open(toFilePath(path), {});
    tellStoreStart(start);
    return start.writable();
}

QString MainWindow::resultsFile() const {
    return fromFilePath(m_keeper->file());
}

bool MainWindow::flushResults() {
    if (m_keeper == nullptr)
        return true;
    const StoreStep step = m_keeper->flush(FinalWriteWait);
    if (!step.ok())
        logWarning("Results not all stored: " + step.detail);
    return step.ok();
}

void MainWindow::openResults() {
    if (isCheckRunning())
        return;
    const StoreTexts& texts = storeTextsFor(m_language);
    QString path;
    {
        const TopmostSuspender suspended(*this);
        path = QFileDialog::getOpenFileName(this, texts.openResults.toString().remove(QLatin1Char('&')),
                                            fromFilePath(m_keeper->file().parent_path()),
                                            texts.openResultsFilter.toString());
    }
    takeResultsFrom(path);
}

// ---- checking again

namespace {

template <typename Predicate>
std::vector<bool> rowsWhere(const std::vector<LinkItem>& rows, Predicate wanted) {
    std::vector<bool> chosen(rows.size(), false);
    for (std::size_t row = 0; row < rows.size(); ++row)
        chosen[row] = wanted(rows[row]);
    return chosen;
}

bool anyChosen(const std::vector<bool>& chosen) {
    return std::find(chosen.begin(), chosen.end(), true) != chosen.end();
}

} // namespace

void MainWindow::checkAgainNotOk() {
    if (!m_checkAgainNotOkAction->isEnabled())
        return;
    const auto chosen = rowsWhere(
        m_links->rows(), [](const LinkItem& item) { return verdictGroupOf(item) == VerdictGroup::NotOk; });
    if (anyChosen(chosen))
        startCheck(chosen);
}

void MainWindow::checkAgainOlder() {
    if (!m_checkAgainOlderAction->isEnabled())
        return;
    if (m_olderDialog == nullptr) {
        m_olderDialog = new QInputDialog(this);
        m_olderDialog->setObjectName(QStringLiteral("checkAgainOlderDialog"));
        m_olderDialog->setInputMode(QInputDialog::IntInput);
        m_olderDialog->setIntRange(setting::RecheckDays.minimum, setting::RecheckDays.maximum);
        connect(m_olderDialog, &QInputDialog::intValueSelected, this, [this](int days) {
            writeSetting(setting::RecheckDays, days);
            checkLinksNotCheckedFor(days);
        });
    }
    const StoreTexts& texts = storeTextsFor(m_language);
    m_olderDialog->setWindowTitle(texts.olderCaption.toString());
    m_olderDialog->setLabelText(texts.olderLabel.toString());
    m_olderDialog->setIntValue(readSetting(setting::RecheckDays));
    m_olderDialog->open();
}

// Never checked counts as not checked for any number of days.
void MainWindow::checkLinksNotCheckedFor(int days) {
    const StoreTime now = m_links->now();
    const std::chrono::seconds age = std::chrono::hours(24) * days;
    const auto chosen = rowsWhere(m_links->rows(), [&](const LinkItem& item) {
        return !item.history.checkedAt || now - *item.history.checkedAt >= age;
    });
    if (anyChosen(chosen))
        startCheck(chosen);
}

void MainWindow::checkAgainSelected() {
    if (!m_checkAgainSelectedAction->isEnabled())
        return;
    std::vector<bool> chosen(m_links->rows().size(), false);
    for (int row : selectedRows())
        chosen[static_cast<std::size_t>(row)] = true;
    if (anyChosen(chosen))
        startCheck(chosen);
}

} // namespace bvlc
