#pragma once

#include "core/check/link_item.h"

#include <string>

namespace bvlc::cli {

// "status<TAB>verdict<TAB>host support<TAB>link".
std::string FormatTextLine(const TLinkItem& item);

} // namespace bvlc::cli
