#pragma once

#include "core/text/shared_text.h"

#include <cstdint>

namespace bvlc {

// Where a link was found: a file (standard input is "-") with the line and column of its first
// character, both from 1 and counted in characters, or the web page it was taken from. Empty when
// the link was pasted or its place is not known. The names are shared by every row of a source.
struct LinkSource {
    SharedText file;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    SharedText page;

    bool empty() const { return file.empty() && page.empty(); }
    friend bool operator==(const LinkSource&, const LinkSource&) = default;
};

} // namespace bvlc
