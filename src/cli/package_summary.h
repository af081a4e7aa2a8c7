#pragma once

#include "core/check/link_item.h"

#include <string>
#include <vector>

namespace bvlc::cli {

// The package summary --packages prints after the links: one line per package in the order of
// its first link. As text, tab-separated: "package", its state, its name, then its parts and
// hosts and what keeps it from being complete. With --json, one object per package with the
// keys "package", "package_state", "package_problem", "parts", "hosts" and "links".
std::string packageSummary(const std::vector<LinkItem>& rows, bool json);

// Whether any package of the rows is not complete (incomplete, or not all its parts checked).
bool hasUnfinishedPackage(const std::vector<LinkItem>& rows);

} // namespace bvlc::cli
