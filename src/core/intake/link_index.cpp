#include "core/intake/link_index.h"

#include <functional>
#include <new>

namespace bvlc {

namespace {

std::uint32_t hashOf(std::string_view link) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(link));
}

// Slots needed so that count rows fill at most three quarters of them.
std::size_t slotsFor(std::size_t count) {
    std::size_t slots = 16;
    while (slots / 4 * 3 < count)
        slots *= 2;
    return slots;
}

} // namespace

// The slot that holds link, or the empty slot where it would go.
std::size_t LinkIndex::probeFor(const std::vector<LinkItem>& list, std::string_view link,
                                std::uint32_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        // A row past the list's end is passed over: while a view hears of rows being removed, the
        // list is shorter than its index until the owner rebuilds it.
        if (slot.row == NoRow || (slot.hash == hash && slot.row < list.size() && list[slot.row].link == link))
            return at;
    }
}

std::optional<std::size_t> LinkIndex::find(const std::vector<LinkItem>& list, std::string_view link) const {
    if (m_size == 0)
        return std::nullopt;
    const Slot& slot = m_slots[probeFor(list, link, hashOf(link))];
    if (slot.row == NoRow)
        return std::nullopt;
    return slot.row;
}

void LinkIndex::growFor(std::size_t count) {
    // Row numbers must fit a slot, with one number left to mark an empty slot.
    if (count >= NoRow)
        throw std::bad_alloc();
    if (!m_slots.empty() && m_slots.size() / 4 * 3 >= count)
        return;
    std::vector<Slot> grown(slotsFor(count));
    const std::size_t mask = grown.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.row == NoRow)
            continue;
        std::size_t at = slot.hash & mask;
        while (grown[at].row != NoRow)
            at = (at + 1) & mask;
        grown[at] = slot;
    }
    m_slots = std::move(grown);
}

bool LinkIndex::addLast(const std::vector<LinkItem>& list) {
    if (list.empty())
        return false;
    growFor(m_size + 1);
    const std::string_view link = list.back().link;
    const std::uint32_t hash = hashOf(link);
    Slot& slot = m_slots[probeFor(list, link, hash)];
    if (slot.row != NoRow)
        return false;
    slot = Slot{static_cast<std::uint32_t>(list.size() - 1), hash};
    ++m_size;
    return true;
}

void LinkIndex::removeLast(const std::vector<LinkItem>& list) {
    if (list.empty() || m_size == 0)
        return;
    const std::string_view link = list.back().link;
    std::size_t hole = probeFor(list, link, hashOf(link));
    if (m_slots[hole].row != list.size() - 1)
        return; // an earlier row holds the link, or it was never taken in
    // Backward-shift deletion: a later slot moves into the hole unless its home lies between.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; m_slots[next].row != NoRow; next = (next + 1) & mask) {
        const std::size_t home = m_slots[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{};
    --m_size;
}

void LinkIndex::rebuild(const std::vector<LinkItem>& list) {
    clear();
    growFor(list.size());
    for (std::size_t row = 0; row < list.size(); ++row) {
        const std::uint32_t hash = hashOf(list[row].link);
        Slot& slot = m_slots[probeFor(list, list[row].link, hash)];
        if (slot.row != NoRow)
            continue; // a repeat: the first row stands for the link
        slot = Slot{static_cast<std::uint32_t>(row), hash};
        ++m_size;
    }
}

void LinkIndex::clear() {
    m_slots = {};
    m_size = 0;
}

void LinkIndex::reserve(std::size_t count) {
    growFor(count);
}

} // namespace bvlc
