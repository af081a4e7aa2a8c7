#include "core/results/verdict_group.h"

namespace bvlc {

VerdictGroup verdictGroupOf(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return VerdictGroup::Ok;
    case LinkVerdict::Unchecked:
        return VerdictGroup::Unchecked;
    case LinkVerdict::Dead:
    case LinkVerdict::ServerError:
    case LinkVerdict::TimedOut:
    case LinkVerdict::UnknownStatus:
    case LinkVerdict::TryLater:
    case LinkVerdict::Unavailable:
    case LinkVerdict::Blocked:
    case LinkVerdict::Suspect:
        break;
    }
    return VerdictGroup::NotOk;
}

int verdictSortRank(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return 0;
    case LinkVerdict::Dead:
        return 1;
    case LinkVerdict::Suspect:
        return 2;
    case LinkVerdict::Unavailable:
        return 3;
    case LinkVerdict::ServerError:
        return 4;
    case LinkVerdict::TimedOut:
        return 5;
    case LinkVerdict::UnknownStatus:
        return 6;
    case LinkVerdict::Blocked:
        return 7;
    case LinkVerdict::TryLater:
        return 8;
    case LinkVerdict::Unchecked:
        break;
    }
    return 9;
}

} // namespace bvlc
