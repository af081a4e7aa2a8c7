#pragma once

#include "core/check/link_item.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace bvlc {

// The set of links in a link list, so that a duplicate test costs one hash look-up instead of a
// walk over the list. Its owner keeps it in step with the list on every append and removal.
class LinkIndex {
public:
    LinkIndex() = default;
    explicit LinkIndex(const std::vector<LinkItem>& list) { rebuild(list); }

    // True when some row has exactly this link (letter case matters).
    bool contains(std::string_view link) const { return m_links.find(link) != m_links.end(); }
    // False, and nothing changes, when the link is there already.
    bool insert(std::string link) { return m_links.insert(std::move(link)).second; }
    void erase(std::string_view link);
    void rebuild(const std::vector<LinkItem>& list);
    void clear() { m_links.clear(); }
    void reserve(std::size_t count) { m_links.reserve(count); }
    std::size_t size() const { return m_links.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> m_links;
};

} // namespace bvlc
