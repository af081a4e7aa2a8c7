// The window as a desktop program: keys and focus, the grid's columns kept from start to start,
// and files handed over by later starts.
#include "core/settings/grid_column_store.h"
#include "gui/app/command_line.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_list_model.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/main_window.h"
#include "gui/ui/desktop_texts.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>

namespace bvlc {

namespace {

// Drawn only while the field has the focus: Fusion's own mark is too faint to find the cursor by.
const QString FocusMark = QStringLiteral(
    "QLineEdit:focus, QComboBox:focus { border: 2px solid palette(highlight); border-radius: 2px; }");

} // namespace

// Tab goes grid → filter choice → filter text → grid, instead of from cell to cell; F5 and
// Ctrl+Return check, as in other programs, beside the menu's Alt letter.
void MainWindow::setUpDesktopKeys() {
    grid_->setTabKeyNavigation(false);
    setTabOrder(grid_, filterStatus_);
    setTabOrder(filterStatus_, filterText_);
    setTabOrder(filterText_, grid_);
    filterStatus_->setStyleSheet(FocusMark);
    filterText_->setStyleSheet(FocusMark);
    checkAction_->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    findAction_ = makeAction("findAction", -1, &MainWindow::findInList);
    findAction_->setShortcut(QKeySequence::Find);
    findAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(findAction_);
    QHeaderView* header = grid_->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &MainWindow::showColumnMenu);
}

void MainWindow::findInList() {
    if (!filterBar_->isVisible())
        return;
    filterText_->setFocus(Qt::ShortcutFocusReason);
    filterText_->selectAll();
}

// ---- columns

// Every column but the link's can be hidden; the choice is stored at once.
void MainWindow::showColumnMenu(const QPoint& position) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int column = 0; column < links_->columnCount(); ++column) {
        QAction* action = menu->addAction(links_->columnName(column, language_));
        action->setObjectName(QStringLiteral("column") + links_->columnKey(column));
        action->setCheckable(true);
        action->setChecked(!grid_->isColumnHidden(column));
        action->setEnabled(column != LinkListModel::LinkColumn);
        connect(action, &QAction::toggled, this, [this, column](bool shown) {
            grid_->setColumnHidden(column, !shown);
            grid_->StretchLinkColumn();
            saveGridColumns();
        });
    }
    menu->popup(grid_->horizontalHeader()->mapToGlobal(position));
}

// A column never stored keeps the width the grid gives it; the link column always takes what the
// others leave, and the number and status columns are never narrower than their contents.
void MainWindow::restoreGridColumns() {
    for (int column = 0; column < links_->columnCount(); ++column) {
        if (column == LinkListModel::LinkColumn)
            continue;
        const GridColumnLook look = ReadGridColumnLook(links_->columnKey(column).toStdString());
        if (look.width)
            grid_->setColumnWidth(column, *look.width);
        grid_->setColumnHidden(column, look.hidden);
    }
    grid_->FitNumberColumn();
    grid_->StretchLinkColumn();
}

void MainWindow::saveGridColumns() const {
    for (int column = 0; column < links_->columnCount(); ++column) {
        if (column == LinkListModel::LinkColumn)
            continue;
        GridColumnLook look;
        look.hidden = grid_->isColumnHidden(column);
        const int width = grid_->horizontalHeader()->sectionSize(column);
        if (!look.hidden && width > 0)
            look.width = width;
        WriteGridColumnLook(links_->columnKey(column).toStdString(), look);
    }
}

// ---- later starts

void MainWindow::takeHandedOverFiles(const QStringList& files) {
    bringToFront();
    if (files.isEmpty())
        return;
    const DesktopTexts& texts = DesktopTextsFor(language_);
    // "other.txt: %2", filled in by the intake's message
    intakeSource_ = files.size() == 1 ? texts.handedOver.toString().arg(QFileInfo(files.front()).fileName())
                                      : texts.handedOverMany.toString().arg(statusBar_->Number(files.size()));
    dropLinks(*FilesAsDrop(files));
}

void MainWindow::bringToFront() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

} // namespace bvlc
