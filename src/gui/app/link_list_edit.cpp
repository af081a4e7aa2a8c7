#include "gui/app/link_list_edit.h"

#include "gui/app/link_list_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace bvlc {

TLinkListEdit* TLinkListEdit::Removal(LinkListModel& links, std::vector<int> rows, TRowsShown shown) {
    return new TLinkListEdit(links, std::move(rows), true, std::move(shown));
}

TLinkListEdit* TLinkListEdit::Arrival(LinkListModel& links, int first, int count, TRowsShown shown) {
    std::vector<int> rows(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(rows.begin(), rows.end(), first);
    return new TLinkListEdit(links, std::move(rows), false, std::move(shown));
}

TLinkListEdit::TLinkListEdit(LinkListModel& links, std::vector<int> rows, bool removal, TRowsShown shown)
    : links_(links), rows_(std::move(rows)), removal_(removal), inList_(true), shown_(std::move(shown)) {
    std::sort(rows_.begin(), rows_.end());
    rows_.erase(std::unique(rows_.begin(), rows_.end()), rows_.end());
    std::erase_if(rows_, [this](int row) { return row < 0 || row >= links_.rowCount(); });
}

void TLinkListEdit::redo() {
    if (removal_)
        takeOut();
    else
        putBack();
}

void TLinkListEdit::undo() {
    if (removal_)
        putBack();
    else
        takeOut();
}

void TLinkListEdit::takeOut() {
    if (!inList_)
        return;
    items_ = links_.takeRows(rows_);
    inList_ = false;
}

void TLinkListEdit::putBack() {
    if (inList_)
        return; // an arrival's first Redo: the rows came in before the command was made
    if (!links_.putBackRows(rows_, items_)) // a copy: a refusal keeps the rows here
        return;
    items_.clear();
    inList_ = true;
    if (shown_)
        shown_(rows_);
}

} // namespace bvlc
