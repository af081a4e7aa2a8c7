#pragma once

#include "core/check/link_item.h"
#include "core/check/verdict.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace bvlc {

// How many links of one host got each verdict.
struct HostVerdicts {
    std::string host;                     // lower case; "other hosts" for those past the chart's limit
    std::array<std::size_t, 10> counts{}; // by LinkVerdict's value
    std::size_t total = 0;
};

// The hosts with the most links first (ties by name), at most `most`; the rest summed up in one
// last bar, "other hosts".
std::vector<HostVerdicts> verdictsByHost(const std::vector<LinkItem>& rows, std::size_t most);

// An inline SVG chart: a labelled stacked bar per host, a segment per verdict in the report's
// order, each segment's colour from the page's style (class "v-<verdict>"), its count written on
// it where it fits and in its tooltip. Bars share one scale, so hosts compare at a glance.
std::string hostChartSvg(const std::vector<HostVerdicts>& hosts);

} // namespace bvlc
