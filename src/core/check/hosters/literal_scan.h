#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// Finds which of many lower-case literals occur in a text, A to Z compared without regard to
// case and every other byte as it is, in one pass that touches each byte once: the pass looks up
// each pair of bytes in a bit table and compares only where a literal holds that pair. Each
// literal is known by the pair in it that the fewest others share and that ordinary text holds
// least, so that literals with a common start ("message 1…", "message 2…") are not all compared
// wherever that start occurs.
class LiteralScan {
public:
    explicit LiteralScan(std::vector<std::string> literals);

    // The indices (into the literals given) of those that occur, in ascending order. A literal of
    // fewer than two bytes counts as found.
    std::vector<int> foundIn(std::string_view text) const;

private:
    struct Start {
        std::uint16_t pair = 0;
        std::size_t offset = 0; // where the pair stands in the literal
        int literal = 0;
    };

    Start distinctivePair(const std::string& literal, int index) const;

    std::vector<std::string> m_literals;
    std::vector<Start> m_starts; // sorted by pair
    std::vector<int> m_short;
    std::array<std::uint64_t, 1024> m_pairBits{}; // one bit for each of the 65536 byte pairs
};

} // namespace bvlc
