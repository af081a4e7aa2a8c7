#include "core/check/hosters/literal_scan.h"

#include "core/text/ascii_case.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace bvlc {

namespace {

constexpr std::array<unsigned char, 256> LowerBytes = [] {
    std::array<unsigned char, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
    return table;
}();

std::uint16_t pairOf(unsigned char first, unsigned char second) {
    return static_cast<std::uint16_t>(first | (second << 8U));
}

std::uint16_t pairAt(const unsigned char* bytes) {
    return pairOf(LowerBytes[bytes[0]], LowerBytes[bytes[1]]);
}

unsigned char upperOf(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Non-zero when the table holds the pair.
std::uint64_t pairBit(const std::array<std::uint64_t, 1024>& bits, std::uint16_t pair) {
    return bits[pair >> 6U] & (std::uint64_t{1} << (pair & 63U));
}

// The first place from `at` on where a pair of the table starts, or the text's last byte.
std::size_t nextCandidate(const unsigned char* bytes, std::size_t at, std::size_t end,
                          const std::array<std::uint64_t, 1024>& bits) {
    // Four places a round: one branch for four look-ups.
    while (at + 4 < end && (pairBit(bits, pairOf(bytes[at], bytes[at + 1])) |
                            pairBit(bits, pairOf(bytes[at + 1], bytes[at + 2])) |
                            pairBit(bits, pairOf(bytes[at + 2], bytes[at + 3])) |
                            pairBit(bits, pairOf(bytes[at + 3], bytes[at + 4]))) == 0)
        at += 4;
    while (at + 1 < end && pairBit(bits, pairOf(bytes[at], bytes[at + 1])) == 0)
        ++at;
    return at;
}

// How often a byte is met in ordinary pages: blanks and letters most, digits and the rest least.
int commonness(unsigned char byte) {
    if (byte == ' ')
        return 3;
    if (byte >= 'a' && byte <= 'z')
        return 2;
    return byte == '<' || byte == '>' || byte == '"' || byte == '=' || byte == '/' ? 1 : 0;
}

// A pair's commonness outweighs any number of literals sharing it.
constexpr std::size_t CommonnessWeight = 1024;

bool occursAt(std::string_view text, std::size_t at, const std::string& literal) {
    if (text.size() - at < literal.size())
        return false;
    return std::equal(literal.begin(), literal.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char wanted, char seen) {
                          return wanted == static_cast<char>(LowerBytes[static_cast<unsigned char>(seen)]);
                      });
}

} // namespace

LiteralScan::LiteralScan(std::vector<std::string> literals) : m_literals(std::move(literals)) {
    for (std::size_t i = 0; i < m_literals.size(); ++i) {
        std::string& literal = m_literals[i];
        literal = asciiLower(literal);
        if (literal.size() < 2) {
            m_short.push_back(static_cast<int>(i));
            continue;
        }
        const Start start = distinctivePair(literal, static_cast<int>(i));
        m_starts.push_back(start);
        // The table holds the pair in every letter case, so that the pass needs no lowering.
        const auto first = static_cast<unsigned char>(start.pair & 0xFFU);
        const auto second = static_cast<unsigned char>(start.pair >> 8U);
        for (const unsigned char a : {first, upperOf(first)})
            for (const unsigned char b : {second, upperOf(second)}) {
                const std::uint16_t pair = pairOf(a, b);
                m_pairBits[pair >> 6U] |= std::uint64_t{1} << (pair & 63U);
            }
    }
    std::sort(m_starts.begin(), m_starts.end(),
              [](const Start& a, const Start& b) { return a.pair < b.pair; });
}

LiteralScan::Start LiteralScan::distinctivePair(const std::string& literal, int index) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(literal.data());
    Start best;
    std::size_t bestScore = std::numeric_limits<std::size_t>::max();
    for (std::size_t offset = 0; offset + 1 < literal.size(); ++offset) {
        const std::uint16_t pair = pairAt(bytes + offset);
        const auto shared = static_cast<std::size_t>(std::count_if(
            m_starts.begin(), m_starts.end(), [pair](const Start& start) { return start.pair == pair; }));
        // A pair ordinary text seldom holds is seldom compared at all: that counts most.
        const auto score =
            static_cast<std::size_t>(commonness(bytes[offset]) + commonness(bytes[offset + 1])) *
                CommonnessWeight +
            shared;
        if (score < bestScore) {
            bestScore = score;
            best = {pair, offset, index};
        }
    }
    return best;
}

std::vector<int> LiteralScan::foundIn(std::string_view text) const {
    std::vector<bool> found(m_literals.size(), false);
    for (const int literal : m_short)
        found[static_cast<std::size_t>(literal)] = true;
    std::size_t missing = m_starts.size();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t at = nextCandidate(bytes, 0, text.size(), m_pairBits);
         missing > 0 && at + 1 < text.size(); at = nextCandidate(bytes, at + 1, text.size(), m_pairBits)) {
        const std::uint16_t pair = pairAt(bytes + at);
        const auto first =
            std::lower_bound(m_starts.begin(), m_starts.end(), pair,
                             [](const Start& start, std::uint16_t wanted) { return start.pair < wanted; });
        for (auto start = first; start != m_starts.end() && start->pair == pair; ++start) {
            const auto literal = static_cast<std::size_t>(start->literal);
            if (!found[literal] && at >= start->offset &&
                occursAt(text, at - start->offset, m_literals[literal])) {
                found[literal] = true;
                --missing;
            }
        }
    }
    std::vector<int> indices;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found[i])
            indices.push_back(static_cast<int>(i));
    return indices;
}

} // namespace bvlc
