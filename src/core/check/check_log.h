#pragma once

#include "core/check/link_item.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc {

// "host supported", "host unsupported" or "unknown", as the check log names a row's host.
std::string_view SupportText(const TLinkItem& item);

std::string StartCheckingLine(std::size_t rowCount);
// A password in the link is written as "***", control characters as \xNN; a note on the attempts
// ("3 attempts, waited 4 s") follows in brackets.
std::string LinkCheckLine(const TLinkItem& item, std::string_view attempts = {});
std::string AbortedAtLine(std::size_t index);

} // namespace bvlc
