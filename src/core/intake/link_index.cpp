/*
 * Removes single links from the set and refills it from a list, where equal rows collapse into one
 * entry.
 */
#include "core/intake/link_index.h"

namespace bvlc {

void LinkIndex::erase(std::string_view link) {
    if (const auto found = m_links.find(link); found != m_links.end())
        m_links.erase(found);
}

void LinkIndex::rebuild(const std::vector<LinkItem>& list) {
    m_links.clear();
    m_links.reserve(list.size());
    for (const LinkItem& item : list)
        m_links.insert(item.link);
}

} // namespace bvlc
