// View → Link story: the pane under the grid that tells the current row's story, shown or hidden
// and remembered; it follows the current row and that row's results.
#include "gui/app/window/main_window.h"

#include "core/settings/settings_table.h"
#include "gui/app/list/link_filter_proxy.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_story_pane.h"
#include "gui/app/list/results_keeper.h"
#include "gui/ui/story_texts.h"

#include <QAction>
#include <QMenu>

namespace bvlc {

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

} // namespace bvlc
