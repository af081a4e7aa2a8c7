#pragma once

#include "core/check/link_item.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace bvlc {

// How a check run ended.
struct RunSummary {
    bool aborted = false;
    std::optional<std::size_t> abortedAt; // the last row stored before the run stopped
    std::optional<std::string> error;     // message of the failure that ended the run
};

// Follows a check run. Every call comes from the thread that drives the run (CheckRun::Poll),
// never from the probe engine's thread. The default implementations ignore the event.
class CheckObserver {
public:
    virtual ~CheckObserver() = default;
    virtual void runStarted(std::size_t /*rowCount*/) {}
    // The run visits a row: either its probe starts now, or rowSkipped follows at once.
    virtual void rowStarted(std::size_t /*index*/) {}
    // A row whose status is final (hasFinalStatus) was passed over without a probe.
    virtual void rowSkipped(std::size_t /*index*/) {}
    // Every tick interval while a row's probe runs; frame counts 0..4 and then starts again.
    virtual void animationTick(std::size_t /*index*/, int /*frame*/) {}
    // A row waits for its host (a rate limit, the pause before a retry, the pause between two
    // requests): the seconds left, whenever that number changes.
    virtual void rowWaiting(std::size_t /*index*/, std::chrono::seconds /*left*/) {}
    // A row is asked again after a wait; `retry` counts the asks after a transient failure so far
    // (0 after a rate limit), of at most `retries`.
    virtual void rowAskedAgain(std::size_t /*index*/, int /*retry*/, int /*retries*/) {}
    // The number of rows waiting for their host changed.
    virtual void waitingCountChanged(std::size_t /*count*/) {}
    // A probed row's new values, the moment its probe is answered: rows on fast hosts need not
    // wait for a slow row above them. rowFinished follows later with the same values, in row order.
    virtual void rowAnswered(std::size_t /*index*/, const LinkItem& /*item*/) {}
    // A probed row's new values, reported in row order, as the log writes them.
    virtual void rowFinished(std::size_t /*index*/, const LinkItem& /*item*/) {}
    virtual void runFinished(const RunSummary& /*summary*/) {}
};

} // namespace bvlc
