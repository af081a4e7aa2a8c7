#pragma once

#include "core/check/link_item.h"

#include <string>

namespace bvlc::cli {

// "status<TAB>verdict<TAB>host support<TAB>link"; the verdict carries its reason where one is
// known ("dead — deleted"), as the window's status column does.
std::string formatTextLine(const LinkItem& item);

} // namespace bvlc::cli
