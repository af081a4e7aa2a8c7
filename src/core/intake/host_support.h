#pragma once

#include <functional>
#include <string_view>

namespace bvlc {

// Whether the check can tell a live link from a dead one on a link's host.
struct HostKnowledge {
    bool supported = false;
    bool unsupported = false;
};

// Looks up a link's host in the host tables.
using HostClassifier = std::function<HostKnowledge(std::string_view link)>;

} // namespace bvlc
