#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc {

// Bytes from a page or header, whatever their encoding (UTF-8, or else read as Latin-1), as one
// line of valid UTF-8 for a name or evidence: character references decoded, runs of blanks and
// control characters made one space, cut to at most maxBytes (then ending in "…").
std::string displayText(std::string_view bytes, std::size_t maxBytes);

// The raw text inside the page's first <title> element (letter case of the tag ignored); empty
// when there is none.
std::string_view pageTitle(std::string_view html);

} // namespace bvlc
