#include "core/text/html_entity.h"

#include "core/text/utf8_append.h"

#include <array>

namespace bvlc {

namespace {

// Seven decimal or six hex digits reach past the last code point; longer numbers are refused
// without being read to their end, so a long run of digits costs no more than these few.
constexpr std::size_t MaxDecimalDigits = 7;
constexpr std::size_t MaxHexDigits = 6;
constexpr char32_t LastCodePoint = 0x10FFFF;

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

// The markup's own, and the letters of German, French and Spanish pages that write them so.
constexpr std::array<NamedEntity, 25> NamedEntities{{
    {"amp;", U'&'},         {"lt;", U'<'},          {"gt;", U'>'},          {"quot;", U'"'},
    {"apos;", U'\''},       {"nbsp;", U'\u00A0'},   {"auml;", U'\u00E4'},   {"ouml;", U'\u00F6'},
    {"uuml;", U'\u00FC'},   {"Auml;", U'\u00C4'},   {"Ouml;", U'\u00D6'},   {"Uuml;", U'\u00DC'},
    {"szlig;", U'\u00DF'},  {"eacute;", U'\u00E9'}, {"egrave;", U'\u00E8'}, {"ecirc;", U'\u00EA'},
    {"agrave;", U'\u00E0'}, {"aacute;", U'\u00E1'}, {"acirc;", U'\u00E2'},  {"ccedil;", U'\u00E7'},
    {"iacute;", U'\u00ED'}, {"oacute;", U'\u00F3'}, {"uacute;", U'\u00FA'}, {"ntilde;", U'\u00F1'},
    {"Eacute;", U'\u00C9'},
}};

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Surrogates (D800 to DFFF) are not characters and have no valid UTF-8 form.
bool isUnicodeCharacter(char32_t codePoint) {
    return codePoint != 0 && codePoint <= LastCodePoint && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

DecodedEntity encode(char32_t codePoint, std::size_t length) {
    DecodedEntity entity;
    entity.length = length;
    appendUtf8(codePoint, entity.utf8);
    return entity;
}

// text starts after "&#".
std::optional<DecodedEntity> decodeNumeric(std::string_view text) {
    const bool hex = !text.empty() && (text[0] == 'x' || text[0] == 'X');
    const int base = hex ? 16 : 10;
    const std::size_t maxDigits = hex ? MaxHexDigits : MaxDecimalDigits;
    std::size_t at = hex ? 1 : 0;
    const std::size_t firstDigit = at;
    char32_t value = 0;
    // The digit limit also keeps value far below the 32-bit maximum, so the multiplication cannot
    // overflow. Leading zeros count as digits.
    for (; at < text.size() && at - firstDigit < maxDigits; ++at) {
        const int digit = digitValue(text[at], base);
        if (digit < 0)
            break;
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(digit);
    }
    // After the full number of digits, a further digit stands where the semicolon must be, so
    // "&#00000065;" is refused.
    if (at == firstDigit || at >= text.size() || text[at] != ';' || !isUnicodeCharacter(value))
        return std::nullopt;
    // Adds the "&#" cut off by the caller and the semicolon: for "&#65;" at is 2 and the length 5;
    // for "&#x41;" at is 3, as the x counts, and the length 6.
    return encode(value, 2 + at + 1);
}

} // namespace

std::optional<DecodedEntity> decodeHtmlEntity(std::string_view text) {
    if (text.size() < 2 || text[0] != '&')
        return std::nullopt;
    if (text[1] == '#')
        return decodeNumeric(text.substr(2));
    for (const NamedEntity& named : NamedEntities) {
        if (text.substr(1).starts_with(named.name))
            return encode(named.codePoint, 1 + named.name.size());
    }
    return std::nullopt;
}

} // namespace bvlc
