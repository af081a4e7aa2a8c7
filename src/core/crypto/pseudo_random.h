#pragma once

#include <cstdint>

namespace bvlc {

// A draw from 0 to bound - 1 (bound > 0) of the program's pseudo-random generator: one engine per
// thread, seeded from the system's entropy source. For salts and filler only, never for secrets.
std::uint32_t randomBelow(std::uint32_t bound);

} // namespace bvlc
