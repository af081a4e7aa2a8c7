#pragma once

#include "core/check/failure_cause.h"

#include <cstdint>
#include <string>

namespace bvlc {

// Status codes of a row besides HTTP statuses; rows below 200 are probed again by the next run.
namespace link_status {
inline constexpr std::int32_t Unchecked = 0;
inline constexpr std::int32_t ConnectFailed = -1;
inline constexpr std::int32_t OpenFailed = -2;
inline constexpr std::int32_t NoResponse = -3;
inline constexpr std::int32_t StatusUnreadable = -4;
} // namespace link_status

// One row of the link list.
struct TLinkItem {
    std::string Link; // UTF-8, as the user gave it
    std::int64_t FileSize = 0;
    std::int32_t Result = link_status::Unchecked;
    bool Supported = false;
    bool Unsupported = false;
    TFailureCause Cause = TFailureCause::None; // why the last probe gave no usable answer

    friend bool operator==(const TLinkItem&, const TLinkItem&) = default;
};

} // namespace bvlc
