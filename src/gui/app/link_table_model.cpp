/*
 * Presents a list of links held by reference as a flat table of four columns, working out text,
 * hints, icon indexes and text looks when a view asks. rowCount_ is the number of rows the views
 * have been told about and may differ from the list's size until SyncRowCount() announces the
 * change. RemoveRows() shortens the list itself and takes the same links out of the duplicate
 * index. RowChanged() and AllRowsChanged() report new content without touching the count.
 */
#include "gui/app/link_table_model.h"

#include "gui/app/form2.h"
#include "gui/app/link_cell_rules.h"

#include <algorithm>

namespace bvlc {

// Form, list and index are kept as references and must outlive the model. Rows already in the list
// count as announced, so they need no SyncRowCount().
TLinkTableModel::TLinkTableModel(const TForm2& form, std::vector<TLinkItem>& list, TLinkIndex& index,
                                 QObject* parent)
    : QAbstractTableModel(parent), form_(form), list_(list), index_(index),
      rowCount_(static_cast<int>(list.size())) {}

int TLinkTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; views rely on 0 here for a flat table.
    return parent.isValid() ? 0 : rowCount_;
}

int TLinkTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TLinkTableModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // Both limits matter because the list can change before the count does. With 10 rows announced
    // and 8 left in the list, row 9 gives an empty value instead of a read past the end.
    if (!index.isValid() || row < 0 || row >= rowCount_ || static_cast<std::size_t>(row) >= list_.size())
        return {};
    const TLinkItem& item = list_[static_cast<std::size_t>(row)];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The other columns answer with an empty string; the row number comes from
        // GridView1GetCellText().
        return column == LinkColumn ? QVariant(QString::fromStdString(item.Link)) : QVariant(QString());
    case Qt::ToolTipRole:
        return CellHint(item, column);
    case Qt::TextAlignmentRole:
        return column == NumberColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case StatusIconRole:
        if (column != StatusColumn)
            return {};
        // The scanning row and its current icon are read from the form at each call, so a change
        // of either shows only once the row is painted again.
        return StatusIconIndex(item, row == form_.ScanningIndex, form_.ScanningIconIndex);
    case HostIconRole:
        return column == HostColumn ? QVariant(HostIconIndex(item, form_.UseDarkSkin)) : QVariant();
    case TextLookRole:
        return column == LinkColumn ? QVariant(static_cast<int>(LinkTextLookOf(item))) : QVariant();
    default:
        return {};
    }
}

QString TLinkTableModel::GridView1GetCellText(int row, int column) const {
    // The same two limits as in data(), since this is called with a plain row number and no
    // checked index.
    if (row < 0 || row >= rowCount_ || static_cast<std::size_t>(row) >= list_.size())
        return {};
    // Rows count from 0 and the display from 1: row 0 reads "1.".
    if (column == NumberColumn)
        return QString::number(row + 1) + QLatin1Char('.');
    if (column == LinkColumn)
        return QString::fromStdString(list_[static_cast<std::size_t>(row)].Link);
    return {};
}

// A hint that no case returns falls through to the empty value at the end, which means no tooltip.
// That covers StatusHint::None as well as the number and link columns.
QVariant TLinkTableModel::CellHint(const TLinkItem& item, int column) const {
    if (column == HostColumn) {
        switch (HostHintOf(item)) {
        case HostHint::Supported:
            return form_.Str_Supported;
        case HostHint::Unsupported:
            return form_.Str_Unsupported;
        case HostHint::Unknown:
            return form_.Str_UnknownSupport;
        }
    }
    if (column == StatusColumn) {
        switch (StatusHintOf(item.Result)) {
        case StatusHint::TimedOut:
            return form_.STR_TimedOut;
        case StatusHint::LinkIsOK:
            return form_.STR_LinkIsOK;
        case StatusHint::LinkIsDead:
            return form_.STR_LinkIsDead;
        case StatusHint::ServerError:
            return form_.STR_ServerError;
        case StatusHint::None:
            break;
        }
    }
    return {};
}

QVariant TLinkTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case LinkColumn:
        return QStringLiteral("Link");
    case StatusColumn:
        return QStringLiteral("Status");
    default:
        // The number and host columns get a blank as their title.
        return QStringLiteral(" ");
    }
}

Qt::ItemFlags TLinkTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

// Compares sizes only: content replaced without a change in length goes unnoticed here and needs
// AllRowsChanged().
void TLinkTableModel::SyncRowCount() {
    const int count = static_cast<int>(list_.size());
    if (count > rowCount_) {
        // Growth is taken to be at the end: from 5 announced rows to 8 in the list, rows 5 to 7
        // are inserted. The count has to change between the begin and end calls, as Qt's model
        // protocol demands.
        beginInsertRows(QModelIndex(), rowCount_, count - 1);
        rowCount_ = count;
        endInsertRows();
    } else if (count < rowCount_) {
        // A shorter list does not tell which rows went, so the views are reset and lose their
        // selection.
        beginResetModel();
        rowCount_ = count;
        endResetModel();
    }
}

void TLinkTableModel::RemoveRows(std::vector<int> rows) {
    // Brings the announced count level with the list first. The range check below then also keeps
    // the erase calls inside the list.
    SyncRowCount();
    std::sort(rows.begin(), rows.end());
    // std::unique needs the sorted order. Without it, a row named twice would break the search for
    // runs and be removed twice.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::erase_if(rows, [this](int row) { return row < 0 || row >= rowCount_; });
    // From the highest row down, one contiguous run at a time, so lower indexes stay valid.
    while (!rows.empty()) {
        // The rows 7, 3, 2 and 3 become 2, 3, 7 after sorting. The first pass takes row 7 alone,
        // the second joins 3 and 2 into the run 2 to 3.
        const int last = rows.back();
        int first = last;
        rows.pop_back();
        while (!rows.empty() && rows.back() == first - 1) {
            first = rows.back();
            rows.pop_back();
        }
        beginRemoveRows(QModelIndex(), first, last);
        const auto begin = list_.begin() + first;
        const auto end = list_.begin() + last + 1;
        // The index is cleared while the items still exist, because their Link is the key; after
        // the erase it could no longer be read.
        for (auto it = begin; it != end; ++it)
            index_.Erase(it->Link);
        list_.erase(begin, end);
        // Both ends belong to the run: 2 to 3 is 3 - 2 + 1 = 2 rows. The count drops before
        // endRemoveRows(), since views ask for it during that call.
        rowCount_ -= last - first + 1;
        endRemoveRows();
    }
}

void TLinkTableModel::RowChanged(int row) {
    // A row that is out of range or not yet announced is ignored, because views know nothing of
    // it.
    if (row >= 0 && row < rowCount_)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TLinkTableModel::AllRowsChanged() {
    // An empty table has no last row, so index(-1, ...) would give an invalid index.
    if (rowCount_ > 0)
        emit dataChanged(index(0, 0), index(rowCount_ - 1, ColumnCount - 1));
}

} // namespace bvlc
