#pragma once

#include "core/check/failure_cause.h"
#include "core/check/link_history.h"
#include "core/check/link_source.h"
#include "core/check/redirect_hop.h"
#include "core/check/verdict.h"
#include "core/text/row_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bvlc {

// Status codes of a row besides HTTP statuses, the one set the whole core uses; rows below 200 are
// probed again by the next run.
namespace link_status {
inline constexpr std::int32_t Unchecked = 0;
inline constexpr std::int32_t ConnectFailed = -1;    // the link has no host to connect to
inline constexpr std::int32_t OpenFailed = -2;       // no request handle could be made
inline constexpr std::int32_t NoResponse = -3;       // not sent or not answered (refused, DNS, TLS, time-out)
inline constexpr std::int32_t StatusUnreadable = -4; // an answer came, but no status could be read
inline constexpr std::int32_t ReadFailed = -5;       // a download's body was cut off or too large
inline constexpr std::int32_t NoUsableHost = ConnectFailed;
inline constexpr std::int32_t NoHandle = OpenFailed;
inline constexpr std::int32_t Downloaded = 0; // a download's whole body was read
} // namespace link_status

// One row of the link list.
struct LinkItem {
    std::string link; // UTF-8, as the user gave it
    std::int64_t fileSize = 0;
    std::int32_t result = link_status::Unchecked;
    // The status of the final answer as the server sent it, 0 when none came; result may differ
    // where a header rule turned the answer into "dead" (a 204 is stored as 404).
    std::int32_t httpStatus = 0;
    bool supported = false;
    bool unsupported = false;
    FailureCause cause = FailureCause::None; // why the last probe gave no usable answer
    // Set where a hoster's rules or API decided; otherwise the verdict follows Result and Cause.
    // Each field has an initialiser, so that a row made from its link alone ({"https://…"}) is
    // whole without naming the rest.
    std::optional<LinkVerdict> decidedVerdict{};
    RowText reason{};         // a key from the documented list ("deleted", "abuse", …); may be empty
    RowText evidence{};       // the few words that decided: rule, matched text, final URL
    RowText fileName{};       // empty when unknown
    RowText hoster{};         // the hoster whose knowledge decided; empty for plain HTTP
    LinkHistory history{};    // when it was added and checked, and what the check before said
    LinkSource source{};      // where the link was read; not kept in the results store
    RedirectHops redirects{}; // of the last check, in order; not kept in the store

    friend bool operator==(const LinkItem&, const LinkItem&) = default;
};

} // namespace bvlc
