#pragma once

#include <functional>
#include <string_view>

namespace bvlc {

// Whether the check can tell a live link from a dead one on a link's host.
struct THostSupport {
    bool Supported = false;
    bool Unsupported = false;
};

// Looks up a link's host in the host tables.
using HostClassifier = std::function<THostSupport(std::string_view link)>;

} // namespace bvlc
