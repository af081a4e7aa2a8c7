#include "core/results/verdict_group.h"

namespace bvlc {

TVerdictGroup VerdictGroupOf(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return TVerdictGroup::Ok;
    case TLinkVerdict::Unchecked:
        return TVerdictGroup::Unchecked;
    case TLinkVerdict::Dead:
    case TLinkVerdict::ServerError:
    case TLinkVerdict::TimedOut:
    case TLinkVerdict::UnknownStatus:
    case TLinkVerdict::TryLater:
        break;
    }
    return TVerdictGroup::NotOk;
}

int VerdictSortRank(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return 0;
    case TLinkVerdict::Dead:
        return 1;
    case TLinkVerdict::ServerError:
        return 2;
    case TLinkVerdict::TimedOut:
        return 3;
    case TLinkVerdict::UnknownStatus:
        return 4;
    case TLinkVerdict::TryLater:
        return 5;
    case TLinkVerdict::Unchecked:
        break;
    }
    return 6;
}

} // namespace bvlc
