#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace bvlc {

class LinkListModel;

// Which rows the filter bar lets through by their verdict.
// Changed: rows whose verdict the last check changed.
enum class TRowFilter { All, NotOk, Ok, Unchecked, Changed };

// Sorts and filters the grid's view of the link list without touching the list: its order, the
// copy order and the check order stay the list's own. The number column sorts by list order, the
// status column by verdict, then status code, then cause.
class LinkFilterProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LinkFilterProxy(LinkListModel& links, QObject* parent = nullptr);

    void setRowFilter(TRowFilter filter);
    TRowFilter rowFilter() const { return rowFilter_; }
    // Rows whose link holds `text`, whatever its letter case; empty lets every row through.
    void setLinkText(const QString& text);
    bool isFiltering() const { return rowFilter_ != TRowFilter::All || !linkText_.isEmpty(); }

    // The list's rows behind the given rows of this view, ascending.
    std::vector<int> sourceRows(const std::vector<int>& viewRows) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void refilter();

    const LinkListModel& links_;
    TRowFilter rowFilter_ = TRowFilter::All;
    QString linkText_;
};

} // namespace bvlc
