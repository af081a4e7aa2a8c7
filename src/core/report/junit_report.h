#pragma once

#include "core/check/link_item.h"
#include "core/report/report_facts.h"

#include <string>
#include <vector>

namespace bvlc {

// JUnit XML as CI systems read it: one test suite per input file (or web page) in the order the
// rows first name them, one test case per link in list order, and a failure for every verdict
// that is not OK, with the verdict, its reason and the evidence as its message.
std::string junitReport(const std::vector<LinkItem>& rows, const ReportFacts& facts);

} // namespace bvlc
