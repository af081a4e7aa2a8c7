#include "gui/app/list/link_filter_proxy.h"

#include "core/check/run/check_record.h"
#include "core/results/verdict_group.h"
#include "gui/app/list/link_cell_rules.h"
#include "gui/app/list/link_list_model.h"

#include <algorithm>
#include <tuple>

namespace bvlc {

namespace {

bool passesRowFilter(RowFilter filter, const LinkItem& item) {
    switch (filter) {
    case RowFilter::All:
        return true;
    case RowFilter::NotOk:
        return verdictGroupOf(item) == VerdictGroup::NotOk;
    case RowFilter::Ok:
        return verdictGroupOf(item) == VerdictGroup::Ok;
    case RowFilter::Unchecked:
        return verdictGroupOf(item) == VerdictGroup::Unchecked;
    case RowFilter::Changed:
        return changedInLastCheck(item);
    }
    return true;
}

auto statusKey(const LinkItem& item) {
    return std::make_tuple(verdictSortRank(linkVerdict(item)), item.result, static_cast<int>(item.cause));
}

} // namespace

LinkFilterProxy::LinkFilterProxy(LinkListModel& links, QObject* parent)
    : QSortFilterProxyModel(parent), m_links(links) {
    setObjectName(QStringLiteral("linkFilterProxy"));
    setSourceModel(&links);
}

void LinkFilterProxy::setRowFilter(RowFilter filter) {
    if (m_rowFilter == filter)
        return;
    m_rowFilter = filter;
    refilter();
}

void LinkFilterProxy::setLinkText(const QString& text) {
    if (m_linkText == text)
        return;
    m_linkText = text;
    refilter();
}

// One layout change for the whole view: a filter that lets every tenth row through would otherwise
// announce tens of thousands of separate removals and insertions.
void LinkFilterProxy::refilter() {
    invalidate();
}

std::vector<int> LinkFilterProxy::sourceRows(const std::vector<int>& viewRows) const {
    std::vector<int> rows;
    rows.reserve(viewRows.size());
    for (int viewRow : viewRows)
        rows.push_back(mapToSource(index(viewRow, 0)).row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool LinkFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const LinkItem& item = m_links.rows()[static_cast<std::size_t>(sourceRow)];
    if (!passesRowFilter(m_rowFilter, item))
        return false;
    return m_linkText.isEmpty() ||
           QString::fromStdString(item.link).contains(m_linkText, Qt::CaseInsensitive);
}

// Equal keys fall back to list order, so a sorted view is the same every time.
bool LinkFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int leftRow = left.row();
    const int rightRow = right.row();
    const LinkItem& a = m_links.rows()[static_cast<std::size_t>(leftRow)];
    const LinkItem& b = m_links.rows()[static_cast<std::size_t>(rightRow)];
    switch (left.column()) {
    case LinkListModel::HostColumn:
        return std::make_tuple(static_cast<int>(hostHintOf(a)), leftRow) <
               std::make_tuple(static_cast<int>(hostHintOf(b)), rightRow);
    case LinkListModel::LinkColumn:
        if (const int order = a.link.compare(b.link); order != 0)
            return order < 0;
        break;
    case LinkListModel::StatusColumn:
        if (statusKey(a) != statusKey(b))
            return statusKey(a) < statusKey(b);
        break;
    case LinkListModel::NameColumn:
        if (const int order = a.fileName.str().compare(b.fileName.str()); order != 0)
            return order < 0;
        break;
    case LinkListModel::SizeColumn:
        // By bytes, not by the words: "900 KB" is less than "1.2 MB".
        if (a.fileSize != b.fileSize)
            return a.fileSize < b.fileSize;
        break;
    case LinkListModel::ReasonColumn:
    case LinkListModel::PackageColumn:
        // By the words shown. A package: state, then name, so that incomplete ones stand together.
        if (const int order = QString::compare(left.data().toString(), right.data().toString()); order != 0)
            return order < 0;
        break;
    case LinkListModel::CheckedColumn:
        // Never checked sorts before any moment.
        if (a.history.checkedAt != b.history.checkedAt)
            return a.history.checkedAt < b.history.checkedAt;
        break;
    default:
        break;
    }
    return leftRow < rightRow;
}

} // namespace bvlc
