#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bvlc {

// A web link found in text, with its character references decoded, and where the search goes on.
struct TFoundLink {
    std::string Link;
    std::size_t ResumeAt = 0;
};

// The first http:// or https:// link (any letter case) at or after from. The scheme must not
// follow a letter or digit, and a letter, digit, '[' or non-ASCII character must follow "://".
// A link ends at white space (Unicode spaces too), a control character, '<', '>', '"', a
// typographic quote, a quote mark (' or `) that also stands right before the link, and a closing
// bracket without its opening one inside the link; sentence punctuation (. , ; : ! ?) at its end
// is left out. One pass, no backtracking: the cost is linear in the text read.
std::optional<TFoundLink> FindWebLink(std::string_view text, std::size_t from = 0);

// Calls onLink with each web link of text (as FindWebLink finds them), in text order.
template <typename OnLink> void ForEachWebLink(std::string_view text, OnLink&& onLink) {
    std::size_t from = 0;
    while (auto found = FindWebLink(text, from)) {
        from = found->ResumeAt;
        onLink(std::move(found->Link));
    }
}

} // namespace bvlc
