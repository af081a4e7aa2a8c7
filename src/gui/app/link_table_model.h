#pragma once

#include "core/check/link_item.h"
#include "core/intake/link_index.h"

#include <QAbstractTableModel>

#include <vector>

namespace bvlc {

class TForm2;

// The link grid's model: reads the window's LinkList on demand and holds no copy of a row.
// The list only grows behind the model's back (intake); SyncRowCount makes the grid follow.
class TLinkTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn = 0, HostColumn = 1, LinkColumn = 2, StatusColumn = 3, ColumnCount = 4 };
    enum Role {
        StatusIconRole = Qt::UserRole + 1, // int index into LinkStatusImageList
        HostIconRole,                      // int index into HostSupportedImageList
        TextLookRole,                      // int LinkTextLook of the link column
    };

    TLinkTableModel(const TForm2& form, std::vector<TLinkItem>& list, TLinkIndex& index,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text a cell shows. The row number is positional, so the number column gives it here
    // and not as item data, which must stay with its row when rows above it go.
    QString GridView1GetCellText(int row, int column) const;

    // Announces the rows appended to the list since the last call.
    void SyncRowCount();
    // Removes the given rows from the list and its duplicate index; the other rows keep their order.
    void RemoveRows(std::vector<int> rows);
    // Repaints one row, or every row.
    void RowChanged(int row);
    void AllRowsChanged();

private:
    QVariant CellHint(const TLinkItem& item, int column) const;

    const TForm2& form_;
    std::vector<TLinkItem>& list_;
    TLinkIndex& index_;
    int rowCount_ = 0;
};

} // namespace bvlc
