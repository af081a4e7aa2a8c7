#pragma once

#include "core/check/link_item.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bvlc {

// What a row's status column says in words, beside its icon.
enum class StatusMeaning : std::uint8_t {
    Ok,
    Dead,
    ServerError,
    TimedOut,
    ConnectionRefused,
    HostNotFound,
    TlsCertificate,
    TlsFailure,
    TooManyRedirects,
    ConnectionFailed,
    ConnectionClosed,
    BadAnswer,
    TryLater,
    Unchecked,
    UnknownStatus,
    InvalidLink,
    Unavailable,
    Blocked,
    Suspect,
};

struct RowStatus {
    // The server's status, when it sent one and it decided the verdict alone (no hoster's rules,
    // no header rule that counted the answer as dead).
    std::optional<std::int32_t> httpCode;
    StatusMeaning meaning = StatusMeaning::Unchecked;
    std::string reason; // a key of core/check/reason.h; empty when nothing more is known

    friend bool operator==(const RowStatus&, const RowStatus&) = default;
};

// From the verdict rules first (OK, dead, try later, unchecked and an unsupported host say what
// they say whatever the cause), then the failure cause kept with the row, which tells a time-out,
// a refused connection and a TLS failure apart; rows without a cause keep their verdict. The
// row's reason goes with it.
RowStatus rowStatus(const LinkItem& item);

// The status column's words without status code and time-out: "OK", "dead", "timed out",
// "connection refused", "host not found". Exports and bvlc-check write them as a row's verdict.
std::string_view statusMeaningWords(StatusMeaning meaning);
// The meaning of one of statusMeaningWords' words (the verdict words among them); nothing for
// any other text.
std::optional<StatusMeaning> statusMeaningFromWords(std::string_view words);
// Every meaning once, for lists that must name them all (help, completion).
std::span<const StatusMeaning> allStatusMeanings();
inline std::string_view rowStatusWords(const LinkItem& item) {
    return statusMeaningWords(rowStatus(item).meaning);
}
// The meaning that names a verdict on its own (the verdict a check before gave).
StatusMeaning statusMeaningOf(LinkVerdict verdict);

// English words: "200 OK", "404 dead", "timed out (10 s)", "connection refused", "host not
// found", "TLS: certificate not trusted", "429 try later", "401 unavailable — login required",
// "dead — deleted" (rules decided), "suspect — page says the file is gone". `timeoutSeconds` is
// the check time-out the run used.
std::string rowStatusText(const RowStatus& status, int timeoutSeconds);

} // namespace bvlc
