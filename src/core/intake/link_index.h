#pragma once

#include "core/check/link_item.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bvlc {

// The set of links in a link list, so that a duplicate test costs one hash look-up instead of a
// walk over the list. It holds row numbers, not copies of the links: every call is given the list
// it is kept with, and its owner keeps the two in step on every append and removal (a removal
// inside the list moves the rows after it, so it calls rebuild).
class LinkIndex {
public:
    LinkIndex() = default;
    explicit LinkIndex(const std::vector<LinkItem>& list) { rebuild(list); }

    // The first row with exactly this link (letter case matters).
    std::optional<std::size_t> find(const std::vector<LinkItem>& list, std::string_view link) const;
    bool contains(const std::vector<LinkItem>& list, std::string_view link) const {
        return find(list, link).has_value();
    }
    // Takes in list's last row; false, and nothing changes, when an earlier row has its link.
    // Throws std::bad_alloc when the index cannot grow, and is then unchanged.
    bool addLast(const std::vector<LinkItem>& list);
    // Lets go of list's last row, before the caller removes it.
    void removeLast(const std::vector<LinkItem>& list);
    void rebuild(const std::vector<LinkItem>& list);
    void clear();
    void reserve(std::size_t count);
    std::size_t size() const { return m_size; }

private:
    // A row's number and the low half of its link's hash, so that most probes compare no text.
    struct Slot {
        std::uint32_t row = NoRow;
        std::uint32_t hash = 0;
    };
    static constexpr std::uint32_t NoRow = UINT32_MAX;

    std::size_t probeFor(const std::vector<LinkItem>& list, std::string_view link, std::uint32_t hash) const;
    void growFor(std::size_t count);

    std::vector<Slot> m_slots; // a power of two long, at most three quarters full; linear probing
    std::size_t m_size = 0;
};

} // namespace bvlc
