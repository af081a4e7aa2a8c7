#include "gui/app/list/link_list_edit.h"

#include "gui/app/list/link_list_model.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace bvlc {

LinkListEdit* LinkListEdit::removal(LinkListModel& links, std::vector<int> rows, RowsShown shown) {
    return new LinkListEdit(links, std::move(rows), true, std::move(shown));
}

LinkListEdit* LinkListEdit::arrival(LinkListModel& links, int first, int count, RowsShown shown) {
    std::vector<int> rows(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(rows.begin(), rows.end(), first);
    return new LinkListEdit(links, std::move(rows), false, std::move(shown));
}

LinkListEdit::LinkListEdit(LinkListModel& links, std::vector<int> rows, bool removal, RowsShown shown)
    : m_links(links), m_rows(std::move(rows)), m_removal(removal), m_inList(true), m_shown(std::move(shown)) {
    std::sort(m_rows.begin(), m_rows.end());
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end()), m_rows.end());
    std::erase_if(m_rows, [this](int row) { return row < 0 || row >= m_links.rowCount(); });
}

void LinkListEdit::redo() {
    if (m_removal)
        takeOut();
    else
        putBack();
}

void LinkListEdit::undo() {
    if (m_removal)
        putBack();
    else
        takeOut();
}

void LinkListEdit::takeOut() {
    if (!m_inList)
        return;
    m_items = m_links.takeRows(m_rows);
    m_inList = false;
}

void LinkListEdit::putBack() {
    if (m_inList)
        return; // an arrival's first Redo: the rows came in before the command was made
    if (!m_links.putBackRows(m_rows, m_items)) // a copy: a refusal keeps the rows here
        return;
    m_items.clear();
    m_inList = true;
    if (m_shown)
        m_shown(m_rows);
}

} // namespace bvlc
