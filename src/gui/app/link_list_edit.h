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
class TLinkListEdit final : public QUndoCommand {
public:
    // Called with the rows put back into the list, so the window can show them selected.
    using TRowsShown = std::function<void(const std::vector<int>& rows)>;

    // Takes `rows` out when first done.
    static TLinkListEdit* Removal(LinkListModel& links, std::vector<int> rows, TRowsShown shown);
    // Rows [first, first + count) have just arrived; the first Redo finds them in place.
    static TLinkListEdit* Arrival(LinkListModel& links, int first, int count, TRowsShown shown);

    void redo() override;
    void undo() override;

private:
    TLinkListEdit(LinkListModel& links, std::vector<int> rows, bool removal, TRowsShown shown);
    void takeOut();
    void putBack();

    LinkListModel& links_;
    std::vector<int> rows_; // ascending, as numbered while the rows are in the list
    std::vector<TLinkItem> items_;
    bool removal_;
    bool inList_;
    TRowsShown shown_;
};

} // namespace bvlc
