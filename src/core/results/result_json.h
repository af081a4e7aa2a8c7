#pragma once

#include "core/check/link_item.h"
#include "core/package/row_packages.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// One row as one JSON object on one line, the form bvlc-check --json prints and the window
// exports: link, status, http_status (the status the server answered, 0 when none came; it differs from
// status where a header rule counts the answer as dead), verdict, host_support, file_size, error (the failure
// cause's key, only when there is one), then reason (a key of core/check/reason.h), evidence, file_name and
// hoster, always present and empty when unknown; redirects, the redirects the last check went through
// ([{"status": 301, "url": "https://…"}, …], left out when there were none); and source where the link was
// read: {"page": URL} for a link taken from a web page, else {"file", "line", "column"}, left out when
// unknown. Bytes that are not UTF-8 are replaced and control characters escaped, so the line is always valid
// JSON.
std::string resultJsonLine(const LinkItem& item);

// The same with the row's package after hoster, only for a row in one: package (its name,
// "movie.rar"), package_part (the part's number), package_state ("complete", "incomplete",
// "unchecked") and package_problem (what keeps it from being complete, "part N of M dead on every
// host"; "" when complete).
std::string resultJsonLine(const LinkItem& item, const std::optional<RowPackage>& package);

// When a key is in a line.
enum class JsonKeyPresence {
    Always,
    OnFailure, // only when there is a failure cause
    WhenKnown, // left out when there is nothing to say
};
struct ResultJsonKey {
    std::string_view name;
    JsonKeyPresence presence;
};
// The keys of a line, in their order: what bvlc-check --help lists, and what a test holds the
// lines to, so that a new key shows in the help by being added here.
inline constexpr std::array<ResultJsonKey, 13> ResultJsonKeys{{
    {"link", JsonKeyPresence::Always},
    {"status", JsonKeyPresence::Always},
    {"http_status", JsonKeyPresence::Always},
    {"verdict", JsonKeyPresence::Always},
    {"host_support", JsonKeyPresence::Always},
    {"file_size", JsonKeyPresence::Always},
    {"error", JsonKeyPresence::OnFailure},
    {"reason", JsonKeyPresence::Always},
    {"evidence", JsonKeyPresence::Always},
    {"file_name", JsonKeyPresence::Always},
    {"hoster", JsonKeyPresence::Always},
    {"redirects", JsonKeyPresence::WhenKnown},
    {"source", JsonKeyPresence::WhenKnown},
}};

// The same with what a results store knows: checked_at (UTC, "2026-12-15T13:41:24Z", or null),
// previous_verdict (the verdict of the check before, or null), changed (the last check changed the
// verdict) and cached (the result was taken from the store, not asked now).
std::string storedResultJsonLine(const LinkItem& item, bool cached);

} // namespace bvlc
