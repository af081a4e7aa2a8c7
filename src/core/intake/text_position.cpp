#include "core/intake/text_position.h"

#include <algorithm>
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

TextPosition TextPositionCounter::at(std::size_t offset) {
    offset = std::min(offset, m_text.size());
    for (; m_offset < offset; ++m_offset) {
        const char c = m_text[m_offset];
        if (c == '\n' && m_offset > 0 && m_text[m_offset - 1] == '\r')
            continue; // the CR before it ended the line
        if (c == '\n' || c == '\r') {
            countUp(m_position.line);
            m_position.column = 1;
        } else if (!isContinuationByte(c)) {
            countUp(m_position.column);
        }
    }
    return m_position;
}

} // namespace bvlc
