#pragma once

#include "core/check/link_item.h"

#include <string>

namespace bvlc::cli {

// "status<TAB>verdict<TAB>host support<TAB>link"; the verdict carries its reason where one is
// known ("dead — deleted"), as the window's status column does. With showSource the line starts
// with where the link was read, as compilers name a place ("links.txt:3:7:<TAB>…"), so that an
// editor jumps there; a link from a web page starts with the page's address.
std::string formatTextLine(const LinkItem& item, bool showSource = false);

// "links.txt:3:7:", "-:1:1:" for standard input, the page's address, or "-" when unknown.
std::string sourcePlace(const LinkSource& source);

} // namespace bvlc::cli
