#pragma once

#include "core/check/link_item.h"

#include <string>

namespace bvlc::cli {

// "status<TAB>verdict<TAB>host support<TAB>link".
std::string FormatTextLine(const TLinkItem& item);

// One JSON object on one line: link, status, verdict, host_support, file_size. Bytes of the link
// that are not UTF-8 are replaced, so the line is always valid JSON.
std::string FormatJsonLine(const TLinkItem& item);

} // namespace bvlc::cli
