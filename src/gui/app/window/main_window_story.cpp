// View → Link story: the pane under the grid that tells the current row's story, shown or hidden
// and remembered; it follows the current row and that row's results.
#include "gui/app/window/main_window.h"

#include "core/log/log.h"
#include "core/results/link_story.h"
#include "core/results/store_rows_added.h"
#include "core/settings/settings_table.h"
#include "gui/app/list/link_filter_proxy.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_story_pane.h"
#include "gui/app/list/results_keeper.h"
#include "gui/ui/story_texts.h"

#include <QAction>
#include <QMenu>

#include <unordered_map>

namespace bvlc {

namespace {

// The window waits this long for its own writer, or another process, before it gives up on taking
// a row's records along (the row goes all the same, with its last check).
constexpr std::chrono::milliseconds ChecksWait{2000};
// A link keeps up to a hundred records: the Undo of Remove dead links on a list of 100 000 would
// hold millions of them. Beyond this many rows, rows put back by Undo begin anew at their last check.
constexpr std::size_t MostRowsUndoKeepsChecksOf = 5000;

} // namespace

void MainWindow::createStoryPane() {
    m_storyPane = new LinkStoryPane(this);
    m_storyPane->setClock([this] { return m_links->now(); });
    addDockWidget(Qt::BottomDockWidgetArea, m_storyPane);
    m_showStoryAction = new QAction(this);
    m_showStoryAction->setObjectName(QStringLiteral("showLinkStoryAction"));
    m_showStoryAction->setCheckable(true);
    m_showStoryAction->setChecked(readSetting(setting::ShowLinkStory));
    connect(m_showStoryAction, &QAction::toggled, this, [this](bool show) {
        writeSetting(setting::ShowLinkStory, show);
        updateStoryPane();
    });
    m_viewMenu->addAction(m_showStoryAction);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::showCurrentStory);
    // A result for the row shown, or a list that changed under it.
    connect(m_links, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                const QModelIndex current = m_view->mapToSource(m_grid->currentIndex());
                if (current.isValid() && current.row() >= topLeft.row() && current.row() <= bottomRight.row())
                    showCurrentStory();
            });
    connect(m_links, &QAbstractItemModel::modelReset, this, [this] {
        m_storyPane->forgetStore();
        updateStoryPane();
    });
    connect(m_links, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateStoryPane);
    connect(m_links, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateStoryPane);
    updateStoryPane();
}

// An empty list shows the drop zone whole: there is no row to tell of.
void MainWindow::updateStoryPane() {
    m_storyPane->setVisible(m_showStoryAction->isChecked() && !m_links->isEmpty());
    showCurrentStory();
}

void MainWindow::applyStoryLanguage() {
    m_showStoryAction->setText(storyTextsFor(m_language).showPane.toString());
    m_storyPane->setLanguage(m_language);
}

void MainWindow::showCurrentStory() {
    if (!m_showStoryAction->isChecked())
        return;
    const QModelIndex current = m_view->mapToSource(m_grid->currentIndex());
    const auto row = static_cast<std::size_t>(current.row());
    if (!current.isValid() || row >= m_links->rows().size()) {
        m_storyPane->showNoRow();
        return;
    }
    // The store is read whether or not the window may write it yet (one only to be read, one
    // another process held at start); the pane copes with one it cannot open.
    m_storyPane->showRow(m_links->rows()[row], m_keeper->file());
}

std::vector<LinkChecks> MainWindow::checksOfShownRows(const std::vector<LinkItem>& items) const {
    std::vector<std::string> links;
    links.reserve(items.size());
    for (const LinkItem& item : items)
        links.push_back(item.link);
    // Results not yet written are the rows' own last checks, which join below.
    ResultsStore::ChecksExport exported = readStoreChecks(m_keeper->file(), links, ChecksWait);
    std::unordered_map<std::string, std::vector<StoredCheck>> stored;
    for (LinkChecks& link : exported.links)
        stored.emplace(std::move(link.link), std::move(link.checks));
    std::vector<LinkChecks> checks;
    checks.reserve(items.size());
    for (const LinkItem& item : items) {
        auto found = stored.find(item.link);
        std::vector<StoredCheck> own =
            found != stored.end() ? std::move(found->second) : std::vector<StoredCheck>{};
        own = withRowsLastCheck(std::move(own), item);
        if (!own.empty())
            checks.push_back({item.link, std::move(own)});
    }
    return checks;
}

std::vector<LinkChecks> MainWindow::checksForUndo(const std::vector<LinkItem>& items) const {
    return items.size() <= MostRowsUndoKeepsChecksOf ? checksOfShownRows(items) : std::vector<LinkChecks>{};
}

void MainWindow::restoreChecksOfRows(const std::vector<int>& rows, const std::vector<LinkChecks>& saved) {
    if (!m_keeper->isKeeping() || saved.empty())
        return;
    std::unordered_map<std::string_view, const LinkChecks*> byLink;
    for (const LinkChecks& link : saved)
        byLink.emplace(link.link, &link);
    std::vector<LinkChecks> back;
    for (const int row : rows) {
        if (row < 0 || row >= m_links->rowCount())
            continue;
        const LinkItem& item = m_links->rows()[static_cast<std::size_t>(row)];
        const auto found = byLink.find(item.link);
        if (found != byLink.end())
            back.push_back({item.link, withRowsLastCheck(found->second->checks, item)});
    }
    // The rows must be in the store first: coming back, each began its records anew there.
    if (back.empty() || !m_keeper->flush(ChecksWait).ok())
        return;
    if (const StoreStep step = restoreStoreChecks(m_keeper->file(), back, ChecksWait); !step.ok())
        logWarning("The checks of rows put back could not follow them into " + m_keeper->file().string() +
                   ": " + step.detail);
    showCurrentStory();
}

} // namespace bvlc
