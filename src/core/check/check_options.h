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
};

} // namespace bvlc
