#pragma once

#include "core/check/probe/probe_engine.h"
#include "core/check/run/run_clock.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace bvlc {

class HosterRuleSet;

// What a check run asks of the network. The defaults are the real probes; tests put fakes in.
struct ProbeServices {
    std::function<bool(std::string_view link)> isMegaLink;
    // How many links of the link's hoster one availability API call asks about; 1 (or no
    // function) for a link that is asked about alone. host: what hostKey gave for the link.
    std::function<std::size_t(std::string_view link, std::string_view host)> apiBatchLimit;
    // Groups links for the per-host limit of a parallel run: the link's host, lower case.
    std::function<std::string(std::string_view link)> hostKey;
    // Runs the probes. A run given none starts a CurlProbeEngine of its own; one kept by the
    // caller serves run after run with the connections it has open.
    std::shared_ptr<ProbeEngine> engine;
    // The run's time for its waits, retries and pauses; none means the system's clocks.
    std::shared_ptr<const RunClock> clock;
};

// The real probes over the network layer, on the given engine (or one of the run's own). The
// batches of api hosters follow the given rules, or else the process's rules as they are when a
// link is visited; an engine with rules of its own (NetworkSettings::hosterRules) needs the same.
ProbeServices defaultProbeServices(std::shared_ptr<ProbeEngine> engine = nullptr,
                                   std::shared_ptr<const HosterRuleSet> rules = nullptr);

} // namespace bvlc
