#include "gui/app/list/rows_move_edit.h"

#include "gui/app/list/link_list_model.h"

#include <algorithm>
#include <utility>

namespace bvlc {

RowsMoveEdit::RowsMoveEdit(LinkListModel& links, std::vector<int> rows, std::vector<std::string> added,
                           Target target, LinkListEdit::RowsShown shown)
    : m_links(links), m_rows(std::move(rows)), m_added(std::move(added)), m_target(std::move(target)) {
    std::sort(m_rows.begin(), m_rows.end());
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end()), m_rows.end());
    std::erase_if(m_rows, [this](int row) { return row < 0 || row >= m_links.rowCount(); });
    m_removal.reset(LinkListEdit::removal(links, m_rows, std::move(shown)));
}

void RowsMoveEdit::redo() {
    if (!m_inTarget) {
        std::vector<LinkItem> items;
        items.reserve(m_rows.size());
        for (const int row : m_rows)
            items.push_back(m_links.rows()[static_cast<std::size_t>(row)]);
        std::optional<std::vector<std::string>> added = m_target.add(items);
        if (!added) {
            // Taking the rows out here would lose them: they stay, and this step is forgotten.
            setObsolete(true);
            return;
        }
        m_added = std::move(*added);
        m_inTarget = true;
    }
    m_removal->redo();
}

void RowsMoveEdit::undo() {
    m_removal->undo();
    // Rows the other list keeps still are here too then: a copy rather than a loss.
    m_inTarget = !m_target.remove(m_added);
}

} // namespace bvlc
