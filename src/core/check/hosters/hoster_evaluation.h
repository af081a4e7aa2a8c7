#pragma once

#include "core/check/hosters/content_disposition.h"
#include "core/check/hosters/hoster.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// What the server answered, as far as rules look at it.
struct PageAnswer {
    int status = 0;
    std::string_view finalUrl;
    std::string_view headers; // the final answer's header lines, each ended by CR LF
    std::string_view body;    // at most the hoster's maxBytes; empty for HEAD
};

struct RuleVerdict {
    LinkVerdict verdict = LinkVerdict::UnknownStatus;
    std::string reason;
    // "<hoster>: <reason words> — page says '<what matched>' (rules unconfirmed)", one short
    // printable line
    std::string evidence;
    std::string fileName; // valid UTF-8, at most MaxFileNameBytes; empty when no rule named it
    std::optional<std::int64_t> fileSize;
};

inline constexpr std::size_t MaxEvidenceBytes = 200;

// A hoster's rules count as confirmed when `confirmed` gives a date, not "unconfirmed: …".
bool rulesConfirmed(const Hoster& hoster);

// "<hoster>: <text> (rules unconfirmed)" or "… (rules confirmed 2026-12-15)", printable and at
// most MaxEvidenceBytes long; the text is cut, never the end that says whether to trust it.
std::string hosterEvidence(const Hoster& hoster, std::string_view text);

// The first rule whose every test holds decides; when none does, the page is not recognised
// (unknown, "page-not-recognised"): stale rules show themselves rather than pass as OK.
RuleVerdict evaluateHoster(const Hoster& hoster, const PageAnswer& answer);

} // namespace bvlc
