// Keeping the grid, the commands and the selection in step with the link list.
#include "gui/app/form2.h"

#include "core/platform/maker_site.h"
#include "gui/app/connectivity.h"
#include "gui/app/link_grid_view.h"
#include "gui/app/link_status_bar.h"
#include "gui/app/link_table_model.h"
#include "gui/ui/url_opener.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace bvlc {

// The order matters: UpdateCheckCommand looks at the model's row count and at whether the grid is
// hidden, so both must already match LinkList.
void TForm2::RefreshLinkView() {
    GridModel->SyncRowCount();
    GridView1->setVisible(!LinkList.empty());
    GridView1->FitNumberColumn(static_cast<int>(LinkList.size()));
    UpdateCheckCommand();
    StatusBar1->Panel0()->setText(QStringLiteral("   %1 links").arg(LinkList.size()));
    RepaintGrid();
}

// The grid is asked for isHidden rather than isVisible, because isVisible is also false while the
// window itself is not yet shown.
void TForm2::UpdateCheckCommand() {
    // A running check keeps the command off even when rows arrive during the run.
    const bool enabled = Internet && GridView1 != nullptr && !GridView1->isHidden() &&
                         GridModel->rowCount() > 0 && !CheckRunning;
    Check1->setEnabled(enabled);
    Check1->setIcon(MenuIconImageList.Icon(enabled ? menu_icon::CheckEnabled : menu_icon::CheckDisabled));
    menuBar()->update();
}

// One call changes one set of actions, the popup's or the main menu's, and leaves the other set as
// it was.
void TForm2::SetEditCommandsEnabled(bool copyPasteCutDelete, bool openLink, bool popup) {
    if (popup) {
        for (QAction* action : {Copy2, Paste2, Cut2, Delete2})
            action->setEnabled(copyPasteCutDelete);
        Openlink2->setEnabled(openLink);
        return;
    }
    for (QAction* action : {Copy1, Paste1, Cut1, Delete1})
        action->setEnabled(copyPasteCutDelete);
    Openlink1->setEnabled(openLink);
}

// Three selected rows with no check running enable the edit commands but not Open link, which
// needs exactly one row. A running check turns them all off.
void TForm2::UpdateEditCommands() {
    const auto selected = GridView1->selectionModel()->selectedRows().size();
    const bool editable = selected > 0 && !CheckRunning;
    SetEditCommandsEnabled(editable, editable && selected == 1, false);
}

void TForm2::GridPopupMenuPopup() {
    const auto selected = GridView1->selectionModel()->selectedRows().size();
    const bool editable = selected > 0 && !CheckRunning;
    SetEditCommandsEnabled(editable, editable && selected == 1, true);
}

// A row outside the model just clears the selection. An empty grid leads here with -1, from the
// row count less one.
void TForm2::SelectRow(int row) {
    QItemSelectionModel* selection = GridView1->selectionModel();
    selection->clearSelection();
    if (row < 0 || row >= GridModel->rowCount())
        return;
    selection->select(GridModel->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Returns ascending row numbers without duplicates, which Delete1Click relies on for its first
// row, last row and count. Selection ranges may come in any order: 7 to 8 followed by 2 to 3
// becomes 2, 3, 7, 8.
std::vector<int> TForm2::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : GridView1->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QStringList TForm2::GetSelectedLinks() const {
    QStringList links;
    for (int row : SelectedRows()) {
        if (static_cast<std::size_t>(row) < LinkList.size())
            links.append(QString::fromStdString(LinkList[static_cast<std::size_t>(row)].Link));
    }
    return links;
}

// The rows are painted on the viewport, so that is the widget to update, not the view around it.
void TForm2::RepaintGrid() {
    GridView1->viewport()->update();
}

// The handlers are called directly, past their actions, so the enabled states are tested here.
// Return and the keypad's Enter are separate key codes.
void TForm2::GridView1KeyDown(int key) {
    if (!GridView1->selectionModel()->hasSelection())
        return;
    if (key == Qt::Key_Delete && Delete1->isEnabled())
        Delete1Click();
    else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Check1->isEnabled())
        Check1Click();
}

void TForm2::GridView1DblClick() {
    Openlink1Click();
}

// The position is taken relative to the viewport, without the headers, and turned into screen
// coordinates for the menu.
void TForm2::ShowGridPopupMenu(const QPoint& position) {
    GridPopupMenu->popup(GridView1->viewport()->mapToGlobal(position));
}

// Internet is set first because UpdateCheckCommand reads it. The null tests let this run before
// the status bar or the Check command exists.
void TForm2::UpdateInternetState() {
    Internet = IsInternetAvailable();
    if (StatusBar1 != nullptr)
        StatusBar1->Panel1()->SetInternet(Internet);
    if (Check1 != nullptr)
        UpdateCheckCommand();
}

void TForm2::ConnectionCheckTimerTimer() {
    UpdateInternetState();
}

// Asks for the connection state afresh instead of using Internet, which holds the answer of the
// last UpdateInternetState.
QString TForm2::InternetHintText() const {
    return IsInternetAvailable() ? STR_InternetAvailable : STR_InternetNotAvailable;
}

void TForm2::StatusBar1NoticeClick() {
    const std::string_view home = CurrentLanguage == 7 ? MakerHomePageGerman : MakerHomePageEnglish;
    OpenUrl(QString::fromUtf8(home.data(), static_cast<qsizetype>(home.size())));
}

void TForm2::OpenUrl(const QString& url) {
    OpenWebUrl(url);
}

} // namespace bvlc
