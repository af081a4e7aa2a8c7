#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bvlc {

// A web link found in text, with its character references decoded, where it starts in the text
// (the byte of its scheme's first letter) and where the search goes on.
struct FoundLink {
    std::string link;
    std::size_t resumeAt = 0;
    std::size_t start = 0;
};

// The first http:// or https:// link (any letter case) at or after from. The scheme must not
// follow a letter or digit, and a letter, digit, '[' or non-ASCII character must follow "://".
// A link ends at white space (Unicode spaces too), a control character, '<', '>', '"', a
// typographic quote, '…', a full-width bar '｜', a quote mark (' or `) that also stands right
// before the link, a closing bracket without its opening one inside the link, a BBCode tag
// ("[/url]", "[img]", "[url=") and a ',', ';' or '|' right before another http(s) link; sentence
// punctuation (. , ; : ! ?), Markdown's '*' and '_', a '|' and an apostrophe without its partner
// at its end are left out. One pass, no backtracking: the cost is linear in the text read.
std::optional<FoundLink> findWebLink(std::string_view text, std::size_t from = 0);

// Calls onLink with each web link of text (as findWebLink finds them), in text order.
template <typename OnLink> void forEachWebLink(std::string_view text, OnLink&& onLink) {
    std::size_t from = 0;
    while (auto found = findWebLink(text, from)) {
        from = found->resumeAt;
        onLink(std::move(found->link));
    }
}

} // namespace bvlc
