#pragma once

#include "core/check/link_item.h"
#include "core/check/verdict/link_verdict.h"

namespace bvlc {

// The three groups a user filters and selects by: OK, checked but not OK (dead, errors, try
// later, unknown status), and not checked yet.
enum class VerdictGroup { Ok, NotOk, Unchecked };

VerdictGroup verdictGroupOf(LinkVerdict verdict);
inline VerdictGroup verdictGroupOf(const LinkItem& item) {
    return verdictGroupOf(linkVerdict(item));
}

// The order of a status column sorted ascending: OK first, then what needs attention most.
int verdictSortRank(LinkVerdict verdict);

} // namespace bvlc
