#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bvlc {

// A place in a text as an editor shows it: line and column from 1, the column counted in
// characters (UTF-8 sequences), lines ended by CR LF, a lone CR or a lone LF.
struct TextPosition {
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// Finds the positions of byte offsets asked in rising order, so that a whole text costs one pass
// however many links it holds. Counts stop at the largest number rather than wrap.
class TextPositionCounter {
public:
    explicit TextPositionCounter(std::string_view text) : m_text(text) {}

    // The position of the byte at offset (at most the text's size); an offset below the previous
    // one is counted from the previous one.
    TextPosition at(std::size_t offset);

private:
    // Where the next c at or after from stands (the text's size when there is none).
    std::size_t nextOf(char c, std::optional<std::size_t>& known, std::size_t from) const;

    std::string_view m_text;
    std::size_t m_offset = 0;
    TextPosition m_position;
    std::optional<std::size_t> m_nextLineFeed;
    std::optional<std::size_t> m_nextReturn;
};

} // namespace bvlc
