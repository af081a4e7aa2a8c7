#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bvlc {

// One link to probe: with HEAD (GET when HEAD is refused), or through the MEGA API for a MEGA
// link. Everything done for it ends by the deadline.
struct ProbeRequest {
    std::string link;
    bool mega = false;
    bool useHead = true; // false: GET from the start (the body is never read)
    std::chrono::steady_clock::time_point deadline;
};

// MEGA links asked about together: the file links in one API call, each folder link in a call of
// its own. Everything done for them ends by the deadline.
struct MegaBatchRequest {
    std::vector<std::string> links;
    std::chrono::steady_clock::time_point deadline;
};

// Links of one api hoster asked about in one call of its availability API, at most as many as the
// hoster's max_batch. Everything done for them ends by the deadline.
struct ApiBatchRequest {
    std::vector<std::string> links;
    std::chrono::steady_clock::time_point deadline;
};

} // namespace bvlc
