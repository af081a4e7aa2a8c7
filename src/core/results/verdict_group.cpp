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
    case TLinkVerdict::Unavailable:
    case TLinkVerdict::Blocked:
    case TLinkVerdict::Suspect:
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
    case TLinkVerdict::Suspect:
        return 2;
    case TLinkVerdict::Unavailable:
        return 3;
    case TLinkVerdict::ServerError:
        return 4;
    case TLinkVerdict::TimedOut:
        return 5;
    case TLinkVerdict::UnknownStatus:
        return 6;
    case TLinkVerdict::Blocked:
        return 7;
    case TLinkVerdict::TryLater:
        return 8;
    case TLinkVerdict::Unchecked:
        break;
    }
    return 9;
}

} // namespace bvlc
