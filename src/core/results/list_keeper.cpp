/*
 * Saves the list through the kept list file and hands back a failure's text.
 */
#include "core/results/list_keeper.h"

#include "core/results/kept_list_file.h"

namespace bvlc {

ListSaveResult KeptListFileKeeper::saveList(const std::vector<LinkItem>& rows) {
    const FileWriteResult written = saveKeptList(m_file, rows);
    if (written.ok())
        return {};
    return {written.error};
}

} // namespace bvlc
