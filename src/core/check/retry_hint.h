#pragma once

#include <cstdint>

namespace bvlc {

// What a probe's answer says about asking again. Throttled: the host asked us to slow down (429,
// 503 with Retry-After, a hoster API's rate-limit code); its header text carries any
// Retry-After. Transient: a failure that often clears by itself (a reset or closed connection,
// 408, 502, 503 and 504 without Retry-After, a time-out while connecting).
enum class RetryHint : std::uint8_t { None, Transient, Throttled };

} // namespace bvlc
