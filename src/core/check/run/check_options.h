#pragma once

#include <chrono>
#include <cstddef>

namespace bvlc {

struct CheckOptions {
    // Longest wait for one probe; the probe itself is given the same limit.
    std::chrono::milliseconds timeout{10000};
    // Probes in flight at once. 1 is the strict one-row-after-the-other run.
    std::size_t jobs = 1;
    // Probes in flight at once for one host name, when Jobs > 1.
    std::size_t perHost = 4;
    std::chrono::milliseconds tickInterval{100};
    // Longest a run waits for the links of a host that throttles, all of them together, counted
    // from the host's first rate limit.
    std::chrono::milliseconds maxWait{std::chrono::minutes(2)};
    // Asks after a transient failure (a reset connection, 502, …), beyond the first.
    int retries = 2;
    // Least time between the starts of two requests to one host.
    std::chrono::milliseconds hostInterval{0};
};

} // namespace bvlc
