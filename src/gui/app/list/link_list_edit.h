#pragma once

#include "core/check/link_item.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

namespace bvlc {

class LinkListModel;

// One undoable change of the list's rows: rows taken out (Delete, Cut, Remove dead links, New
// list) or rows that arrived (Paste, drop). Undo and Redo move the very rows, with the results they
// hold at that moment, between the list and this command.
class LinkListEdit final : public QUndoCommand {
public:
    // Called with the rows put back into the list, so the window can show them selected.
    using RowsShown = std::function<void(const std::vector<int>& rows)>;

    // Takes `rows` out when first done.
    static LinkListEdit* removal(LinkListModel& links, std::vector<int> rows, RowsShown shown);
    // Rows [first, first + count) have just arrived; the first Redo finds them in place.
    static LinkListEdit* arrival(LinkListModel& links, int first, int count, RowsShown shown);

    void redo() override;
    void undo() override;

private:
    LinkListEdit(LinkListModel& links, std::vector<int> rows, bool removal, RowsShown shown);
    void takeOut();
    void putBack();

    LinkListModel& m_links;
    std::vector<int> m_rows; // ascending, as numbered while the rows are in the list
    std::vector<LinkItem> m_items;
    bool m_removal;
    bool m_inList;
    RowsShown m_shown;
};

} // namespace bvlc
