#pragma once

#include "core/check/probe/link_probe.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <utility>
#include <vector>

namespace bvlc {

// The calls made for a batch of links asked about together, one at a time on one handle, all by
// one deadline. Findings come link by link, as each call ends.
class BatchProbe {
public:
    using Clock = std::chrono::steady_clock;
    using Next = LinkProbe::Next;                        // never Wait
    using Finding = std::pair<std::size_t, ProbeResult>; // the link's position in the batch

    virtual ~BatchProbe() = default;

    virtual Next begin(Clock::time_point now) = 0;
    virtual Next finished(CURLcode code, Clock::time_point now) = 0;
    // Gives up: every link without a finding gets the values of a link that was not answered.
    virtual Next giveUp(FailureCause cause) = 0;

    virtual CURL* easy() const = 0;
    // The findings since the previous call.
    virtual std::vector<Finding> takeFindings() = 0;
};

// Runs every call of the probe on the calling thread; a stop request ends it at once. The
// findings by position.
std::vector<ProbeResult> runBatchProbeUntilStopped(BatchProbe& probe, const std::stop_token& stop);

} // namespace bvlc
