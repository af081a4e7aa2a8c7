#include "core/text/html_entity.h"

#include "core/text/utf8_append.h"

#include <array>

namespace bvlc {

namespace {

// Seven decimal or six hex digits reach past the last code point; longer numbers are refused
// without being read to their end, so a long run of digits costs no more than these few.
constexpr std::size_t kMaxDecimalDigits = 7;
constexpr std::size_t kMaxHexDigits = 6;
constexpr char32_t kLastCodePoint = 0x10FFFF;

struct TNamedEntity {
    std::string_view Name;
    char32_t CodePoint;
};

constexpr std::array<TNamedEntity, 6> kNamedEntities{{
    {"amp;", U'&'},
    {"lt;", U'<'},
    {"gt;", U'>'},
    {"quot;", U'"'},
    {"apos;", U'\''},
    {"nbsp;", U'\u00A0'},
}};

int DigitValue(char c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsUnicodeCharacter(char32_t codePoint) {
    return codePoint != 0 && codePoint <= kLastCodePoint && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

TDecodedEntity Encode(char32_t codePoint, std::size_t length) {
    TDecodedEntity entity;
    entity.Length = length;
    AppendUtf8(codePoint, entity.Utf8);
    return entity;
}

// text starts after "&#".
std::optional<TDecodedEntity> DecodeNumeric(std::string_view text) {
    const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
    const int base = hex ? 16 : 10;
    const std::size_t maxDigits = hex ? kMaxHexDigits : kMaxDecimalDigits;
    std::size_t at = hex ? 1 : 0;
    const std::size_t firstDigit = at;
    char32_t value = 0;
    for (; at < text.size() && at - firstDigit < maxDigits; ++at) {
        const int digit = DigitValue(text[at], base);
        if (digit < 0)
            break;
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
    if (at == firstDigit || at >= text.size() || text[at] != ';' || !IsUnicodeCharacter(value))
        return std::nullopt;
    return Encode(value, 2 + at + 1);
}

} // namespace

std::optional<TDecodedEntity> DecodeHtmlEntity(std::string_view text) {
    if (text.size() < 2 || text[0] != '&')
        return std::nullopt;
    if (text[1] == '#')
        return DecodeNumeric(text.substr(2));
    for (const TNamedEntity& named : kNamedEntities) {
        if (text.substr(1).starts_with(named.Name))
            return Encode(named.CodePoint, 1 + named.Name.size());
    }
    return std::nullopt;
}

} // namespace bvlc
