#pragma once

#include "core/check/link_item.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bvlc {

// "host supported", "host unsupported" or "unknown", as the check log names a row's host.
std::string_view supportText(const LinkItem& item);

std::string startCheckingLine(std::size_t rowCount);
// A password in the link is written as "***", control characters as \xNN; a note on the attempts
// ("3 attempts, waited 4 s") follows in brackets.
std::string linkCheckLine(const LinkItem& item, std::string_view attempts = {});
std::string abortedAtLine(std::size_t index);

} // namespace bvlc
