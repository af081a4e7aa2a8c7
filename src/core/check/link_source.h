#pragma once

#include <cstdint>
#include <string>

namespace bvlc {

// Where a link was found: a file (standard input is "-") with the line and column of its first
// character, both from 1 and counted in characters, or the web page it was taken from. Empty when
// the link was pasted or its place is not known.
struct LinkSource {
    std::string file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::string page;

    bool empty() const { return file.empty() && page.empty(); }
    friend bool operator==(const LinkSource&, const LinkSource&) = default;
};

} // namespace bvlc
