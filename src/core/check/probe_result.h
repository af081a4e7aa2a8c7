#pragma once

#include "core/check/failure_cause.h"
#include "core/check/retry_hint.h"
#include "core/check/verdict.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bvlc {

// What one link's probe found. Status is an HTTP status or one of link_status; Cause says why
// there is no usable answer; FileSize belongs to a 200 only, Header to a 200 and to a throttled
// answer (for its Retry-After).
struct TProbeResult {
    std::int32_t Status = 0;
    TFailureCause Cause = TFailureCause::None;
    std::int64_t FileSize = 0;
    std::string Header; // the final answer's raw header text, each line ended by CR LF
    RetryHint Retry = RetryHint::None;
    // What a hoster's rules or API found; the fields mean what TLinkItem's fields of those names do.
    std::optional<TLinkVerdict> DecidedVerdict;
    std::string Reason;
    std::string Evidence;
    std::string FileName;
    std::string Hoster;

    friend bool operator==(const TProbeResult&, const TProbeResult&) = default;
};

} // namespace bvlc
