#include "core/report/verdict_style.h"

namespace bvlc {

std::string_view verdictStyleName(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return "ok";
    case LinkVerdict::Dead:
        return "dead";
    case LinkVerdict::ServerError:
        return "server-error";
    case LinkVerdict::TimedOut:
        return "timed-out";
    case LinkVerdict::Unchecked:
        return "unchecked";
    case LinkVerdict::UnknownStatus:
        return "unknown-status";
    case LinkVerdict::TryLater:
        return "try-later";
    case LinkVerdict::Unavailable:
        return "unavailable";
    case LinkVerdict::Blocked:
        return "blocked";
    case LinkVerdict::Suspect:
        break;
    }
    return "suspect";
}

VerdictColours verdictColours(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return {"#2e7d32", "#66bb6a"};
    case LinkVerdict::Dead:
        return {"#c62828", "#ef5350"};
    case LinkVerdict::ServerError:
        return {"#e65100", "#ffa726"};
    case LinkVerdict::TimedOut:
        return {"#f9a825", "#ffe082"};
    case LinkVerdict::Unchecked:
        return {"#bdbdbd", "#5f6368"};
    case LinkVerdict::UnknownStatus:
        return {"#546e7a", "#90a4ae"};
    case LinkVerdict::TryLater:
        return {"#1565c0", "#64b5f6"};
    case LinkVerdict::Unavailable:
        return {"#6a1b9a", "#ce93d8"};
    case LinkVerdict::Blocked:
        return {"#4e342e", "#bcaaa4"};
    case LinkVerdict::Suspect:
        break;
    }
    return {"#ad1457", "#f48fb1"};
}

} // namespace bvlc
