#include "core/text/printable_text.h"

#include "core/text/text_decoding.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace bvlc {

namespace {

// Unicode's format characters (general category Cf) that a name or a page may carry.
bool isFormatCharacter(char32_t c) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr std::array<Range, 16> Format{{
        {0x00AD, 0x00AD},
        {0x0600, 0x0605},
        {0x061C, 0x061C},
        {0x06DD, 0x06DD},
        {0x070F, 0x070F},
        {0x08E2, 0x08E2},
        {0x180E, 0x180E},
        {0x200B, 0x200F},
        {0x202A, 0x202E},
        {0x2060, 0x2064},
        {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB},
        {0x110BD, 0x110BD},
        {0x1D173, 0x1D17A},
        {0xE0001, 0xE007F},
    }};
    for (const Range& range : Format)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0; // 0 when the bytes at the start form no character
};

Decoded decodeOne(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || length > text.size())
        return {};
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t at = 1; at < length; ++at) {
        const auto next = static_cast<unsigned char>(text[at]);
        if ((next & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

} // namespace

std::string escapeControlCharacters(std::string_view text, std::string_view kept) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte == 0x7F) && kept.find(c) == std::string_view::npos) {
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string shortExcerpt(std::string_view bytes, std::size_t maxBytes) {
    constexpr std::string_view Ellipsis = "\xE2\x80\xA6";
    // Four more bytes than shown let the last character be whole before it is judged.
    std::string printable = escapeControlCharacters(repairUtf8(bytes.substr(0, maxBytes + 4)));
    if (printable.size() <= maxBytes && bytes.size() <= maxBytes + 4)
        return printable;
    std::size_t end = std::min(printable.size(), maxBytes);
    while (end > 0 && (static_cast<unsigned char>(printable[end]) & 0xC0) == 0x80)
        --end;
    printable.resize(end);
    return printable.append(Ellipsis);
}

std::string withoutFormatCharacters(std::string_view utf8) {
    std::string kept;
    kept.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded one = decodeOne(utf8);
        const std::size_t length = one.length == 0 ? 1 : one.length;
        if (one.length == 0 || !isFormatCharacter(one.codePoint))
            kept.append(utf8.substr(0, length));
        utf8.remove_prefix(length);
    }
    return kept;
}

} // namespace bvlc
