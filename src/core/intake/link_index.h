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
class TLinkIndex {
public:
    TLinkIndex() = default;
    explicit TLinkIndex(const std::vector<TLinkItem>& list) { Rebuild(list); }

    // True when some row has exactly this link (letter case matters).
    bool Contains(std::string_view link) const { return links_.find(link) != links_.end(); }
    // False, and nothing changes, when the link is there already.
    bool Insert(std::string link) { return links_.insert(std::move(link)).second; }
    void Erase(std::string_view link);
    void Rebuild(const std::vector<TLinkItem>& list);
    void Clear() { links_.clear(); }
    void Reserve(std::size_t count) { links_.reserve(count); }
    std::size_t Size() const { return links_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> links_;
};

} // namespace bvlc
