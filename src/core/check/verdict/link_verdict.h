#pragma once

#include "core/check/link_item.h"

#include <optional>
#include <span>
#include <string_view>

namespace bvlc {

// A verdict decided by a hoster's rules or API wins (with status 0 only when it carries a reason); otherwise
// the first rule that matches decides: a result on an unsupported host cannot be trusted; a rate limit (429,
// or a cause marked RateLimited) asks to try later and is never dead; then an HTTP status says what
// plainAnswer says (a redirect left standing is unknown), NoResponse is a server error, the other failures
// timed out; no result yet is unchecked.
LinkVerdict linkVerdict(const LinkItem& item);

// The row's decidedVerdict is the one linkVerdict gives: it is set, and the row has a status or
// the verdict carries a reason.
bool hasDecidedVerdict(const LinkItem& item);

// A status a run keeps: 200 or more, except a rate limit (429, or a cause marked RateLimited)
// and a "try later" or "blocked" (decided, or a plain 403), which the next run asks about again.
bool hasFinalStatus(const LinkItem& item);

// Every verdict, in the enumeration's order, for lists such as the help's.
std::span<const LinkVerdict> allLinkVerdicts();

// "OK", "dead", "server error", "timed out", "unchecked", "unknown status", "try later",
// "unavailable", "blocked", "suspect".
std::string_view verdictText(LinkVerdict verdict);

// The verdict of one of verdictText's words; nothing for any other text.
std::optional<LinkVerdict> verdictFromText(std::string_view text);

// "supported", "unsupported" or "unknown".
std::string_view hostSupportText(const LinkItem& item);

} // namespace bvlc
