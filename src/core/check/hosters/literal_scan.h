#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// Finds which of many lower-case literals occur in a text, A to Z compared without regard to
// case and every other byte as it is, in one pass that touches each byte once: the pass looks up
// each pair of bytes in a bit table and compares only where a literal holds that pair. Each
// literal is known by the pair in it that the fewest others share and that ordinary text holds
// least, so that literals with a common start ("message 1…", "message 2…") are not all compared
// wherever that start occurs. Where the processor looks up 16 or 32 bytes at once (SSSE3, AVX2), the pass
// first tests 16 places at a time for a pair's first byte followed by a pair's second byte and goes
// to the table only there, so that the stretches of a page without them cost a few instructions.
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

    // A set of bytes as two tables of 16 by the bytes' halves, so that 16 bytes are tested at
    // once with two table look-ups: a byte is in it when the bits for its low and high half meet.
    // Bytes of up to 8 different high halves are told apart exactly, more share bits.
    struct ByteClass {
        std::array<unsigned char, 16> low{};
        std::array<unsigned char, 16> high{};
        std::array<signed char, 16> bitOfHigh{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        int bits = 0;
        void add(unsigned char byte);
    };

    Start distinctivePair(const std::string& literal, int index) const;
    // From `at` on, 16 places at a time while 17 bytes are left: the first place whose pair the
    // table holds, or none with `at` where the blocks end.
    std::optional<std::size_t> scanBlocks(const unsigned char* bytes, std::size_t& at, std::size_t end) const;
    // The same 32 places at a time (AVX2).
    std::optional<std::size_t> scanWideBlocks(const unsigned char* bytes, std::size_t& at,
                                              std::size_t end) const;
    // The first place from `at` on where a pair of the table starts, or the text's last byte.
    std::size_t nextCandidate(const unsigned char* bytes, std::size_t at, std::size_t end) const;

    std::vector<std::string> m_literals;
    std::vector<Start> m_starts; // sorted by pair
    std::vector<int> m_short;
    std::array<std::uint64_t, 1024> m_pairBits{}; // one bit for each of the 65536 byte pairs
    ByteClass m_firsts;                           // the bytes the pairs start with, in both letter cases
    ByteClass m_seconds;                          // and those they go on with
};

} // namespace bvlc
