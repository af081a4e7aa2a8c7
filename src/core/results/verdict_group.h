#pragma once

#include "core/check/link_item.h"
#include "core/check/link_verdict.h"

namespace bvlc {

// The three groups a user filters and selects by: OK, checked but not OK (dead, errors, try
// later, unknown status), and not checked yet.
enum class TVerdictGroup { Ok, NotOk, Unchecked };

TVerdictGroup VerdictGroupOf(TLinkVerdict verdict);
inline TVerdictGroup VerdictGroupOf(const TLinkItem& item) {
    return VerdictGroupOf(LinkVerdict(item));
}

// The order of a status column sorted ascending: OK first, then what needs attention most.
int VerdictSortRank(TLinkVerdict verdict);

} // namespace bvlc
