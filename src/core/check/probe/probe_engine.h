#pragma once

#include "core/check/probe/probe_request.h"
#include "core/check/probe_result.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace bvlc {

// Runs the probes of check runs. An engine may outlive a run and serve the next one, keeping what
// it learnt about the network (connections, TLS sessions, DNS answers).
class ProbeEngine {
public:
    using Ticket = std::uint64_t;
    // Called once per probe that was not cancelled, on the engine's thread; it must only hand the
    // result on (it runs while the engine holds its lock, so it must not call the engine).
    using Completion = std::function<void(Ticket ticket, ProbeResult result)>;
    // The same for each link of a batch, by its position in the request; the ticket ends with the
    // last of them.
    using LinkCompletion = std::function<void(Ticket ticket, std::size_t position, ProbeResult result)>;

    virtual ~ProbeEngine() = default;

    // Starts the probe; it ends by the request's deadline. Throws when it cannot be started.
    virtual Ticket start(ProbeRequest request, Completion done) = 0;
    // Starts a batch of MEGA links as one ticket. Throws when it cannot be started.
    virtual Ticket startMegaBatch(MegaBatchRequest request, LinkCompletion done) = 0;
    // Starts a batch of one api hoster's links as one ticket. Throws when it cannot be started.
    virtual Ticket startApiBatch(ApiBatchRequest request, LinkCompletion done) = 0;
    // Once it returns, done is not called for the ticket; a transfer in flight ends at once.
    virtual void cancel(Ticket ticket) = 0;
};

} // namespace bvlc
