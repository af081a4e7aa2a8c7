#pragma once

#include <chrono>
#include <string>

namespace bvlc {

// One link to probe: with HEAD (GET when HEAD is refused), or through the MEGA API for a MEGA
// link. Everything done for it ends by the deadline.
struct TProbeRequest {
    std::string Link;
    bool Mega = false;
    bool UseHead = true; // false: GET from the start (the body is never read)
    std::chrono::steady_clock::time_point Deadline;
};

} // namespace bvlc
