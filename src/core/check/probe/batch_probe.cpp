#include "core/check/probe/batch_probe.h"

#include "core/check/probe/blocking_transfer.h"

namespace bvlc {

std::vector<ProbeResult> runBatchProbeUntilStopped(BatchProbe& probe, const std::stop_token& stop) {
    std::vector<ProbeResult> results;
    const auto keep = [&results](std::vector<BatchProbe::Finding>&& findings) {
        for (auto& [position, result] : findings) {
            if (results.size() <= position)
                results.resize(position + 1);
            results[position] = std::move(result);
        }
    };
    BatchProbe::Next next = probe.begin(BatchProbe::Clock::now());
    while (next != BatchProbe::Next::Done) {
        if (stop.stop_requested()) {
            next = probe.giveUp(FailureCause::Other);
        } else if (next == BatchProbe::Next::Work) {
            const BatchProbe::Work work = probe.takeWork();
            ProbeResult result = work.run(stop);
            const auto now = BatchProbe::Clock::now();
            if (stop.stop_requested())
                next = probe.giveUp(FailureCause::Other);
            else
                next = now < work.deadline ? probe.workDone(std::move(result), now)
                                           : probe.giveUp(FailureCause::TimedOut);
        } else {
            const CURLcode code = performUntilStopped(probe.easy(), stop);
            next = probe.finished(code, BatchProbe::Clock::now());
        }
        keep(probe.takeFindings());
    }
    keep(probe.takeFindings());
    return results;
}

} // namespace bvlc
