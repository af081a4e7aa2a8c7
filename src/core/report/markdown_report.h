#pragma once

#include "core/check/link_item.h"

#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// A report to paste into a forum post or an issue: a summary line, then a table of every link
// (link, verdict with reason, name, size) with dead and failing links first. GitHub-flavoured
// Markdown; LF line ends.
std::string markdownReport(const std::vector<LinkItem>& rows);

// Text for a Markdown table cell: line breaks become blanks, and what Markdown would read as
// markup (| \ ` * _ [ ] < > ~) is escaped.
std::string markdownCell(std::string_view text);

} // namespace bvlc
