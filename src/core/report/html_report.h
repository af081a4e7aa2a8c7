#pragma once

#include "core/check/link_item.h"
#include "core/report/report_facts.h"

#include <string>
#include <vector>

namespace bvlc {

// One self-contained HTML page (styles, script and chart inside; it asks nothing of any server
// when opened): the counts per verdict, a stacked bar chart of the verdicts per host, and the
// table of every link (verdict and reason, link and where it was read, evidence, name, size,
// package, when it was checked and, for a stored list, what the check changed), with dead and
// failing links first. Readable without script; with it, the table sorts by any column and
// filters by verdict and text.
std::string htmlReport(const std::vector<LinkItem>& rows, const ReportFacts& facts);

} // namespace bvlc
