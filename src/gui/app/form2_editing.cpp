// The Edit commands: Copy, Cut, Delete and Open link on the selected rows.
#include "gui/app/form2.h"

#include "gui/app/link_grid_view.h"
#include "gui/app/link_table_model.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

namespace bvlc {

// Every link ends with a line break, the last one included, and the links come in grid order
// because SelectedRows sorts them.
void TForm2::Copy1Click() {
    QString text;
    for (const QString& link : GetSelectedLinks())
        text += link + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

void TForm2::Cut1Click() {
    // The copy reads the links through the selection, so it has to run before the rows are
    // removed.
    Copy1Click();
    GridModel->RemoveRows(SelectedRows());
    RefreshLinkView();
}

void TForm2::Delete1Click() {
    const std::vector<int> rows = SelectedRows();
    int target = -1; // the row to select afterwards, as numbered once the rows are gone
    if (!rows.empty()) {
        // The rows are sorted, so front and back are the outermost ones. Deleting rows 2, 3 and 5
        // of 10 gives 5 + 1 - 3 = 3, the new number of old row 6; deleting rows 8 and 9 gives 7.
        const int first = rows.front();
        const int last = rows.back();
        if (last < GridModel->rowCount() - 1)
            target = last + 1 - static_cast<int>(rows.size());
        else if (first > 0)
            target = first - 1;
    }
    GridModel->RemoveRows(rows);
    if (target >= 0 && target < GridModel->rowCount()) {
        const QModelIndex index = GridModel->index(target, 0);
        GridView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    }
    RefreshLinkView();
}

void TForm2::Openlink1Click() {
    // A double click calls this method directly, so the command's enabled state is tested here.
    if (!Openlink1->isEnabled())
        return;
    const QModelIndex current = GridView1->currentIndex();
    if (!current.isValid() || static_cast<std::size_t>(current.row()) >= LinkList.size())
        return;
    OpenUrl(QString::fromStdString(LinkList[static_cast<std::size_t>(current.row())].Link));
}

} // namespace bvlc
