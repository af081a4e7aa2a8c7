#pragma once

#include "core/check/link_item.h"
#include "gui/app/list/link_list_edit.h"

#include <QUndoCommand>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

class LinkListModel;

// Rows moved from the list shown into another list, as one step: Undo takes them out of the other
// list again and puts them back here with their results, Redo sends them once more. The other
// list is out of sight (a store, not a model), so it is reached through `Target`.
class RowsMoveEdit final : public QUndoCommand {
public:
    struct Target {
        // Puts the rows into the other list: the links it added (not those it held already), or
        // nothing when they could not go, and then they stay here.
        std::function<std::optional<std::vector<std::string>>(const std::vector<LinkItem>&)> add;
        // Takes the links out of the other list again; false when they stay there.
        std::function<bool(const std::vector<std::string>&)> remove;
    };

    // The rows are in the other list already, `added` being the links they added there; the
    // first Redo takes them out of this one.
    RowsMoveEdit(LinkListModel& links, std::vector<int> rows, std::vector<std::string> added, Target target,
                 LinkListEdit::RowsShown shown);

    void redo() override;
    void undo() override;

private:
    LinkListModel& m_links;
    std::vector<int> m_rows; // ascending, as numbered while the rows are in this list
    std::vector<std::string> m_added;
    Target m_target;
    std::unique_ptr<LinkListEdit> m_removal;
    bool m_inTarget = true;
};

} // namespace bvlc
