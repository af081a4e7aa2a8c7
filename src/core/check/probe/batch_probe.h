#pragma once

#include "core/check/probe/link_probe.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <cstddef>
#include <functional>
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
    // Reading a large answer, handed off the engine's thread so that the other probes go on
    // meanwhile. Its outcome counts only if it comes by the deadline; a stop request asks it to
    // end early (its outcome is then dropped).
    struct Work {
        std::function<ProbeResult(const std::stop_token& stop)> run;
        Clock::time_point deadline;
    };

    virtual ~BatchProbe() = default;

    virtual Next begin(Clock::time_point now) = 0;
    virtual Next finished(CURLcode code, Clock::time_point now) = 0;
    // Gives up: every link without a finding gets the values of a link that was not answered.
    virtual Next giveUp(FailureCause cause) = 0;

    // After Next::Work, once.
    virtual Work takeWork() { return {}; }
    // The work's outcome, by its deadline; the probe keeps it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an overrider takes it over
    virtual Next workDone(ProbeResult /*result*/, Clock::time_point /*now*/) { return Next::Done; }

    virtual CURL* easy() const = 0;
    // The findings since the previous call.
    virtual std::vector<Finding> takeFindings() = 0;
};

// Runs every call of the probe, and its work, on the calling thread; a stop request ends it at
// once, and work that ends past its deadline counts as a time-out. The findings by position.
std::vector<ProbeResult> runBatchProbeUntilStopped(BatchProbe& probe, const std::stop_token& stop);

} // namespace bvlc
