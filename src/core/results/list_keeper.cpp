#include "core/results/list_keeper.h"

#include "core/results/kept_list_file.h"

namespace bvlc {

ListSaveResult KeptListFileKeeper::saveList(const std::vector<TLinkItem>& rows) {
    const TFileWriteResult written = SaveKeptList(m_file, rows);
    if (written.ok())
        return {};
    return {written.Error};
}

} // namespace bvlc
