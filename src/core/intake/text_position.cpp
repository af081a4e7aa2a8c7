#include "core/intake/text_position.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace bvlc {

namespace {

void countUp(std::uint32_t& number) {
    if (number < std::numeric_limits<std::uint32_t>::max())
        ++number;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// memchr finds line ends many bytes at a time; each kind's next place is kept until passed, so
// the text is searched once whatever the number of links.
std::size_t TextPositionCounter::nextOf(char c, std::optional<std::size_t>& known, std::size_t from) const {
    if (!known || *known < from) {
        const void* found = std::memchr(m_text.data() + from, c, m_text.size() - from);
        known =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data()) : m_text.size();
    }
    return *known;
}

TextPosition TextPositionCounter::at(std::size_t offset) {
    offset = std::min(offset, m_text.size());
    if (offset <= m_offset)
        return m_position;
    std::size_t lineStart = m_offset;
    for (;;) {
        const std::size_t end =
            std::min(nextOf('\n', m_nextLineFeed, lineStart), nextOf('\r', m_nextReturn, lineStart));
        if (end >= offset)
            break;
        // The LF of a CR LF: the CR before it ended the line.
        if (!(m_text[end] == '\n' && end > 0 && m_text[end - 1] == '\r')) {
            countUp(m_position.line);
            m_position.column = 1;
        }
        lineStart = end + 1;
    }
    for (std::size_t at = lineStart; at < offset; ++at) {
        if (!isContinuationByte(m_text[at]))
            countUp(m_position.column);
    }
    m_offset = offset;
    return m_position;
}

} // namespace bvlc
