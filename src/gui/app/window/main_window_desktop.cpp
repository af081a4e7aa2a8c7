// The window as a desktop program: keys and focus, the grid's columns kept from start to start,
// and files handed over by later starts.
#include "core/settings/grid_column_store.h"
#include "gui/app/desktop/command_line.h"
#include "gui/app/list/link_grid_view.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/link_status_bar.h"
#include "gui/app/window/main_window.h"
#include "gui/ui/desktop_texts.h"
#include "gui/ui/program_style.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>

#include <optional>
#include <string>

namespace bvlc {

// Tab goes grid → filter choice → filter text → grid, instead of from cell to cell; F5 and
// Ctrl+Return check, as in other programs, beside the menu's Alt letter.
void MainWindow::setUpDesktopKeys() {
    m_grid->setTabKeyNavigation(false);
    setTabOrder(m_grid, m_filterStatus);
    setTabOrder(m_filterStatus, m_filterText);
    setTabOrder(m_filterText, m_grid);
    m_filterStatus->setProperty(FocusMarkProperty, true);
    m_filterText->setProperty(FocusMarkProperty, true);
    m_checkAction->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                 QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    m_findAction = makeAction("findAction", -1, &MainWindow::findInList);
    m_findAction->setShortcut(QKeySequence::Find);
    m_findAction->setShortcutContext(Qt::WindowShortcut);
    addAction(m_findAction);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &MainWindow::showColumnMenu);
}

void MainWindow::findInList() {
    if (!m_filterTextAction->isVisible())
        return;
    // In a narrow window the field waits in the toolbar's extension: Ctrl+F opens it there.
    auto* more = m_toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (!m_filterText->isVisible() && more != nullptr && more->isVisible()) {
        more->click();
        m_toolbar->layout()->activate();
    }
    m_filterText->setFocus(Qt::ShortcutFocusReason);
    m_filterText->selectAll();
}

// ---- columns

// Every column but the link's can be hidden; the choice is stored at once.
void MainWindow::showColumnMenu(const QPoint& position) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int column = 0; column < m_links->columnCount(); ++column) {
        QAction* action = menu->addAction(m_links->columnName(column, m_language));
        action->setObjectName(QStringLiteral("column") + m_links->columnKey(column));
        action->setCheckable(true);
        action->setChecked(m_grid->isColumnChosen(column));
        action->setEnabled(column != LinkListModel::LinkColumn);
        connect(action, &QAction::toggled, this, [this, column](bool shown) {
            m_grid->setColumnChosen(column, shown);
            saveGridColumns();
        });
    }
    menu->popup(m_grid->horizontalHeader()->mapToGlobal(position));
}

// A column never stored keeps the width the grid gives it; the link column always takes what the
// others leave, and the number and status columns are never narrower than their contents.
void MainWindow::restoreGridColumns() {
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    for (int column = 0; column < m_links->columnCount(); ++column) {
        const std::string key = LinkListModel::columnKey(column).toStdString();
        if (const std::optional<QString> former = LinkListModel::formerColumnKey(column))
            adoptGridColumnLook(former->toStdString(), key);
        const GridColumnLook look = readGridColumnLook(key);
        if (look.sort != ColumnSort::None) {
            sortColumn = column;
            sortOrder = look.sort == ColumnSort::Descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
        if (column == LinkListModel::LinkColumn)
            continue;
        if (look.width)
            m_grid->restoreColumnWidth(column, *look.width);
        m_grid->setColumnChosen(column, !look.hidden);
    }
    m_grid->fitNumberColumn();
    m_grid->stretchLinkColumn();
    if (sortColumn >= 0) // the order the rows were shown in last time
        m_grid->sortByColumn(sortColumn, sortOrder);
}

void MainWindow::saveGridColumns() const {
    const QHeaderView& header = *m_grid->horizontalHeader();
    for (int column = 0; column < m_links->columnCount(); ++column) {
        GridColumnLook look;
        if (header.sortIndicatorSection() == column)
            look.sort = header.sortIndicatorOrder() == Qt::DescendingOrder ? ColumnSort::Descending
                                                                           : ColumnSort::Ascending;
        if (column == LinkListModel::LinkColumn) { // the link column's width is what the others leave
            writeGridColumnLook(m_links->columnKey(column).toStdString(), look);
            continue;
        }
        // A column that gave way for the link is still shown by the user's choice.
        look.hidden = !m_grid->isColumnChosen(column);
        const int width = m_grid->horizontalHeader()->sectionSize(column);
        if (!look.hidden && !m_grid->hasGivenWay(column) && width > 0)
            look.width = width;
        writeGridColumnLook(m_links->columnKey(column).toStdString(), look);
    }
}

// ---- later starts

void MainWindow::takeHandedOverFiles(const QStringList& files, const NoticeSubject& shown) {
    bringToFront();
    if (!shown.listName.isEmpty())
        showNoticeSubject(shown);
    if (files.isEmpty())
        return;
    const DesktopTexts& texts = desktopTextsFor(m_language);
    // "other.txt: %2", filled in by the intake's message
    m_intakeSource = files.size() == 1
                         ? texts.handedOver.toString().arg(QFileInfo(files.front()).fileName())
                         : texts.handedOverMany.toString().arg(m_statusBar->number(files.size()));
    dropLinks(*filesAsDrop(files));
}

void MainWindow::bringToFront() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

} // namespace bvlc
