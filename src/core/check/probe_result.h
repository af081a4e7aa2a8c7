#pragma once

#include "core/check/failure_cause.h"
#include "core/check/redirect_hop.h"
#include "core/check/retry_hint.h"
#include "core/check/verdict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

// What one link's probe found. Status is an HTTP status or one of link_status; Cause says why
// there is no usable answer; fileSize belongs to a 200 only, Header to a 200 and to a throttled
// answer (for its Retry-After).
struct ProbeResult {
    std::int32_t status = 0;
    FailureCause cause = FailureCause::None;
    std::int64_t fileSize = 0;
    std::string header; // the final answer's raw header text, each line ended by CR LF
    RetryHint retry = RetryHint::None;
    // What a hoster's rules or API found; the fields mean what LinkItem's fields of those names do.
    std::optional<LinkVerdict> decidedVerdict;
    std::string reason;
    std::string evidence;
    std::string fileName;
    std::string hoster;
    std::vector<RedirectHop> redirects; // followed on the way to the final answer

    friend bool operator==(const ProbeResult&, const ProbeResult&) = default;
};

} // namespace bvlc
