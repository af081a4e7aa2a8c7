#include "gui/app/link_filter_proxy.h"

#include "core/check/check_record.h"
#include "core/results/verdict_group.h"
#include "gui/app/link_cell_rules.h"
#include "gui/app/link_list_model.h"

#include <algorithm>
#include <tuple>

namespace bvlc {

namespace {

bool PassesRowFilter(TRowFilter filter, const TLinkItem& item) {
    switch (filter) {
    case TRowFilter::All:
        return true;
    case TRowFilter::NotOk:
        return VerdictGroupOf(item) == TVerdictGroup::NotOk;
    case TRowFilter::Ok:
        return VerdictGroupOf(item) == TVerdictGroup::Ok;
    case TRowFilter::Unchecked:
        return VerdictGroupOf(item) == TVerdictGroup::Unchecked;
    case TRowFilter::Changed:
        return ChangedInLastCheck(item);
    }
    return true;
}

auto StatusKey(const TLinkItem& item) {
    return std::make_tuple(VerdictSortRank(LinkVerdict(item)), item.Result, static_cast<int>(item.Cause));
}

} // namespace

LinkFilterProxy::LinkFilterProxy(LinkListModel& links, QObject* parent)
    : QSortFilterProxyModel(parent), links_(links) {
    setObjectName(QStringLiteral("linkFilterProxy"));
    setSourceModel(&links);
}

void LinkFilterProxy::setRowFilter(TRowFilter filter) {
    if (rowFilter_ == filter)
        return;
    rowFilter_ = filter;
    refilter();
}

void LinkFilterProxy::setLinkText(const QString& text) {
    if (linkText_ == text)
        return;
    linkText_ = text;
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
    // Each row must exist in this view: the index of one outside it is invalid and would come back
    // as row -1.
    for (int viewRow : viewRows)
        rows.push_back(mapToSource(index(viewRow, 0)).row());
    // View rows 0, 1, 0 standing for list rows 9, 2, 9 give 2, 9.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool LinkFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const TLinkItem& item = links_.rows()[static_cast<std::size_t>(sourceRow)];
    if (!PassesRowFilter(rowFilter_, item))
        return false;
    return linkText_.isEmpty() || QString::fromStdString(item.Link).contains(linkText_, Qt::CaseInsensitive);
}

// Equal keys fall back to list order, so a sorted view is the same every time.
bool LinkFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int leftRow = left.row();
    const int rightRow = right.row();
    const TLinkItem& a = links_.rows()[static_cast<std::size_t>(leftRow)];
    const TLinkItem& b = links_.rows()[static_cast<std::size_t>(rightRow)];
    switch (left.column()) {
    case LinkListModel::HostColumn:
        return std::make_tuple(static_cast<int>(HostHintOf(a)), leftRow) <
               std::make_tuple(static_cast<int>(HostHintOf(b)), rightRow);
    case LinkListModel::LinkColumn:
        if (const int order = a.Link.compare(b.Link); order != 0)
            return order < 0;
        break;
    case LinkListModel::StatusColumn:
        if (StatusKey(a) != StatusKey(b))
            return StatusKey(a) < StatusKey(b);
        break;
    case LinkListModel::NameColumn:
        if (const int order = a.FileName.compare(b.FileName); order != 0)
            return order < 0;
        break;
    case LinkListModel::SizeColumn:
        // By bytes, not by the words: "900 KB" is less than "1.2 MB".
        if (a.FileSize != b.FileSize)
            return a.FileSize < b.FileSize;
        break;
    case LinkListModel::CheckedColumn:
        // Never checked sorts before any moment.
        if (a.History.checkedAt != b.History.checkedAt)
            return a.History.checkedAt < b.History.checkedAt;
        break;
    default:
        break;
    }
    return leftRow < rightRow;
}

} // namespace bvlc
