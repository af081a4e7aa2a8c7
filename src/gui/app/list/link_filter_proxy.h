#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace bvlc {

class LinkListModel;

// Which rows the filter lets through by their verdict.
// Changed: rows whose verdict the last check changed.
enum class RowFilter { All, NotOk, Ok, Unchecked, Changed };

// Sorts and filters the grid's view of the link list without touching the list: its order, the
// copy order and the check order stay the list's own. The number column sorts by list order, the
// status column by verdict, then status code, then cause.
class LinkFilterProxy final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LinkFilterProxy(LinkListModel& links, QObject* parent = nullptr);

    void setRowFilter(RowFilter filter);
    RowFilter rowFilter() const { return m_rowFilter; }
    // Rows whose link holds `text`, whatever its letter case; empty lets every row through.
    void setLinkText(const QString& text);
    bool isFiltering() const { return m_rowFilter != RowFilter::All || !m_linkText.isEmpty(); }

    // The list's rows behind the given rows of this view, ascending.
    std::vector<int> sourceRows(const std::vector<int>& viewRows) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void refilter();

    const LinkListModel& m_links;
    RowFilter m_rowFilter = RowFilter::All;
    QString m_linkText;
};

} // namespace bvlc
