#include "core/text/row_text.h"

#include <cstring>
#include <ostream>

namespace bvlc {

RowText::RowText(std::string_view text) {
    if (text.empty())
        return;
    const std::size_t length = text.size();
    m_block = std::make_unique_for_overwrite<char[]>(sizeof length + length);
    std::memcpy(m_block.get(), &length, sizeof length);
    std::memcpy(m_block.get() + sizeof length, text.data(), length);
}

std::string_view RowText::view() const {
    if (!m_block)
        return {};
    std::size_t length = 0;
    std::memcpy(&length, m_block.get(), sizeof length);
    return {m_block.get() + sizeof length, length};
}

RowText& RowText::operator+=(std::string_view more) {
    if (!more.empty())
        *this = RowText(str().append(more));
    return *this;
}

std::ostream& operator<<(std::ostream& out, const RowText& text) {
    return out << text.view();
}

} // namespace bvlc
