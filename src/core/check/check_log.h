#pragma once

#include "core/check/link_item.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc {

// "host supported", "host unsupported" or "unknown", as the check log names a row's host.
std::string_view SupportText(const TLinkItem& item);

std::string StartCheckingLine(std::size_t rowCount);
// A password in the link is written as "***", control characters as \xNN.
std::string LinkCheckLine(const TLinkItem& item);
std::string AbortedAtLine(std::size_t index);

} // namespace bvlc
