#pragma once

#include "core/check/probe_engine.h"
#include "core/check/run_clock.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bvlc {

// What a check run asks of the network. The defaults are the real probes; tests put fakes in.
struct TProbeServices {
    std::function<bool(std::string_view link)> IsMegaLink;
    // Groups links for the per-host limit of a parallel run: the link's host, lower case.
    std::function<std::string(std::string_view link)> HostKey;
    // Runs the probes. A run given none starts a TCurlProbeEngine of its own; one kept by the
    // caller serves run after run with the connections it has open.
    std::shared_ptr<TProbeEngine> Engine;
    // The run's time for its waits, retries and pauses; none means the system's clocks.
    std::shared_ptr<const RunClock> Clock;
};

// The real probes over the network layer, on the given engine (or one of the run's own).
TProbeServices DefaultProbeServices(std::shared_ptr<TProbeEngine> engine = nullptr);

} // namespace bvlc
