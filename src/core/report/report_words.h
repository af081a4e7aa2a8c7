#pragma once

#include "core/check/link_item.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// "1.5 GB", "700 MB", "512 bytes" (units of 1024, as file hosts name them); empty for 0 (unknown).
std::string fileSizeWords(std::int64_t bytes);

// The verdict as bvlc-check prints it, with a hoster's reason after a dash: "dead — deleted".
std::string verdictWords(const LinkItem& item);

// "newly dead", "back online", "changed", or empty when the last check kept the verdict.
std::string_view verdictChangeWords(const LinkItem& item);

// Row indexes with what needs attention first (dead, suspect, unavailable, errors, …, OK last),
// rows of one verdict in list order.
std::vector<std::size_t> worstFirstOrder(const std::vector<LinkItem>& rows);

// Text for XML and HTML, in an element or in a quoted attribute: UTF-8 repaired, & < > " '
// escaped, and control characters other than tab and line breaks written as \xNN (XML 1.0
// allows none of them, not even as references).
std::string markupText(std::string_view text);

// "1.0.1": the version this program was built as.
std::string programVersionText();

} // namespace bvlc
