#include "core/intake/link_index.h"

namespace bvlc {

void TLinkIndex::Erase(std::string_view link) {
    if (const auto found = links_.find(link); found != links_.end())
        links_.erase(found);
}

void TLinkIndex::Rebuild(const std::vector<TLinkItem>& list) {
    links_.clear();
    links_.reserve(list.size());
    for (const TLinkItem& item : list)
        links_.insert(item.Link);
}

} // namespace bvlc
