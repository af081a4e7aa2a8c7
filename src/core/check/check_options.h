#pragma once

#include <chrono>
#include <cstddef>

namespace bvlc {

struct TCheckOptions {
    // Longest wait for one probe; the probe itself is given the same limit.
    std::chrono::milliseconds Timeout{10000};
    // Probes in flight at once. 1 is the strict one-row-after-the-other run.
    std::size_t Jobs = 1;
    // Probes in flight at once for one host name, when Jobs > 1.
    std::size_t PerHost = 4;
    std::chrono::milliseconds TickInterval{100};
    // Longest a run waits for a host that throttles one link, counted from its first rate limit.
    std::chrono::milliseconds MaxWait{std::chrono::minutes(2)};
    // Asks after a transient failure (a reset connection, 502, …), beyond the first.
    int Retries = 2;
    // Least time between the starts of two requests to one host.
    std::chrono::milliseconds HostInterval{0};
};

} // namespace bvlc
