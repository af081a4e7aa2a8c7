#include "core/check/hosters/literal_scan.h"

#include "core/text/ascii_case.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BVLC_BLOCK_SCAN 1

// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): unaligned 16-byte loads
__attribute__((target("ssse3"))) __m128i load16(const unsigned char* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)

// 0 where a byte is not in the class.
__attribute__((target("ssse3"))) __m128i classOf(__m128i bytes, const std::array<unsigned char, 16>& low,
                                                 const std::array<unsigned char, 16>& high) {
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i lows = _mm_and_si128(bytes, nibble);
    const __m128i highs = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble);
    return _mm_and_si128(_mm_shuffle_epi8(load16(low.data()), lows),
                         _mm_shuffle_epi8(load16(high.data()), highs));
}

// The same for 32 bytes: the look-up works within each half, so each half holds the tables.
__attribute__((target("avx2"))) __m256i classOf(__m256i bytes, const std::array<unsigned char, 16>& low,
                                                const std::array<unsigned char, 16>& high) {
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): unaligned 16-byte loads
    const __m256i lowTable =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low.data())));
    const __m256i highTable =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(high.data())));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i lows = _mm256_and_si256(bytes, nibble);
    const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
    return _mm256_and_si256(_mm256_shuffle_epi8(lowTable, lows), _mm256_shuffle_epi8(highTable, highs));
}

bool canScanBlocks() {
    static const bool Can = __builtin_cpu_supports("ssse3") != 0;
    return Can;
}

bool canScanWideBlocks() {
    static const bool Can = __builtin_cpu_supports("avx2") != 0;
    return Can;
}
#endif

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

void LiteralScan::ByteClass::add(unsigned char byte) {
    auto& bit = bitOfHigh[byte >> 4U];
    if (bit < 0)
        bit = static_cast<signed char>(bits++ % 8);
    const auto mask = static_cast<unsigned char>(1U << static_cast<unsigned>(bit));
    high[byte >> 4U] |= mask;
    low[byte & 15U] |= mask;
}

#if defined(BVLC_BLOCK_SCAN)
// Tests 16 places at a time for a byte that may start a pair followed by one that may end it, and
// looks only those up in the table.
__attribute__((target("ssse3"))) std::optional<std::size_t>
LiteralScan::scanBlocks(const unsigned char* bytes, std::size_t& at, std::size_t end) const {
    const __m128i zero = _mm_setzero_si128();
    // A block reads 17 bytes: its 16 places and the byte after the last.
    for (; at + 17 <= end; at += 16) {
        const __m128i notFirst =
            _mm_cmpeq_epi8(classOf(load16(bytes + at), m_firsts.low, m_firsts.high), zero);
        const __m128i notSecond =
            _mm_cmpeq_epi8(classOf(load16(bytes + at + 1), m_seconds.low, m_seconds.high), zero);
        auto places = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(notFirst, notSecond))) & 0xFFFFU;
        for (; places != 0; places &= places - 1) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(places));
            if (pairBit(m_pairBits, pairOf(bytes[place], bytes[place + 1])) != 0)
                return place;
        }
    }
    return std::nullopt;
}

__attribute__((target("avx2"))) std::optional<std::size_t>
LiteralScan::scanWideBlocks(const unsigned char* bytes, std::size_t& at, std::size_t end) const {
    const __m256i zero = _mm256_setzero_si256();
    for (; at + 33 <= end; at += 32) {
        // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): unaligned 32-byte loads
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 1));
        // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
        const __m256i notFirst = _mm256_cmpeq_epi8(classOf(here, m_firsts.low, m_firsts.high), zero);
        const __m256i notSecond = _mm256_cmpeq_epi8(classOf(next, m_seconds.low, m_seconds.high), zero);
        auto places = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(notFirst, notSecond)));
        for (; places != 0; places &= places - 1) {
            const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(places));
            if (pairBit(m_pairBits, pairOf(bytes[place], bytes[place + 1])) != 0)
                return place;
        }
    }
    return std::nullopt;
}
#endif

std::size_t LiteralScan::nextCandidate(const unsigned char* bytes, std::size_t at, std::size_t end) const {
#if defined(BVLC_BLOCK_SCAN)
    if (canScanWideBlocks())
        if (const auto place = scanWideBlocks(bytes, at, end))
            return *place;
    if (canScanBlocks())
        if (const auto place = scanBlocks(bytes, at, end))
            return *place;
#endif
    // Four places a round: one branch for four look-ups.
    while (at + 4 < end && (pairBit(m_pairBits, pairOf(bytes[at], bytes[at + 1])) |
                            pairBit(m_pairBits, pairOf(bytes[at + 1], bytes[at + 2])) |
                            pairBit(m_pairBits, pairOf(bytes[at + 2], bytes[at + 3])) |
                            pairBit(m_pairBits, pairOf(bytes[at + 3], bytes[at + 4]))) == 0)
        at += 4;
    while (at + 1 < end && pairBit(m_pairBits, pairOf(bytes[at], bytes[at + 1])) == 0)
        ++at;
    return at;
}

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
                m_firsts.add(a);
                m_seconds.add(b);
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
    for (std::size_t at = nextCandidate(bytes, 0, text.size()); missing > 0 && at + 1 < text.size();
         at = nextCandidate(bytes, at + 1, text.size())) {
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
