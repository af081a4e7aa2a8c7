#pragma once

#include "core/check/verdict.h"

#include <cstdint>
#include <string_view>

namespace bvlc {

// What an HTTP status says on its own, on a host without rules. A status that does not say the
// file is gone is never dead: 401 and 451 are unavailable, 403 blocked (re-asked by the next
// run), and 405, 501 (the GET after a refused HEAD), 418 and every status outside 100-599
// unknown.
struct PlainAnswer {
    LinkVerdict verdict = LinkVerdict::UnknownStatus;
    std::string_view reason; // a key of reason.h, or empty
};

PlainAnswer plainAnswer(std::int32_t status);

} // namespace bvlc
