#pragma once

#include "core/check/verdict.h"

#include <array>
#include <string_view>

namespace bvlc {

// The verdicts in the order a report shows them: what needs attention first, OK last.
inline constexpr std::array<LinkVerdict, 10> ReportVerdictOrder{
    LinkVerdict::Dead,      LinkVerdict::Suspect, LinkVerdict::Unavailable, LinkVerdict::ServerError,
    LinkVerdict::TimedOut,  LinkVerdict::Blocked, LinkVerdict::TryLater,    LinkVerdict::UnknownStatus,
    LinkVerdict::Unchecked, LinkVerdict::Ok,
};

// The verdict as a name for a style class or a page address: "ok", "dead", "server-error".
std::string_view verdictStyleName(LinkVerdict verdict);

// A verdict's colour on a light page and on a dark one, as CSS colours. Neighbours in the order
// above differ in hue and lightness, so the chart stays readable in grey too.
struct VerdictColours {
    std::string_view light;
    std::string_view dark;
};
VerdictColours verdictColours(LinkVerdict verdict);

} // namespace bvlc
