#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// A character reference decoded to UTF-8: the character's bytes and how long the reference was.
struct DecodedEntity {
    std::string utf8; // one to four bytes: short enough to need no allocation
    std::size_t length = 0;
};

// Decodes the character reference that text starts with: "&amp;", "&lt;", "&gt;", "&quot;",
// "&apos;", "&nbsp;", the accented letters of German, French and Spanish ("&ouml;", "&szlig;",
// "&eacute;" …), "&#38;" or "&#x26;". Nothing when text starts with anything else, when the
// closing ';' is missing or when the number is no Unicode character.
std::optional<DecodedEntity> decodeHtmlEntity(std::string_view text);

} // namespace bvlc
