#include "core/check/verdict/status_meaning.h"

#include "core/check/reason.h"
#include "core/check/verdict/link_verdict.h"

#include <string_view>

namespace bvlc {

namespace {

std::optional<StatusMeaning> meaningOfCause(FailureCause cause) {
    switch (cause) {
    case FailureCause::TimedOut:
        return StatusMeaning::TimedOut;
    case FailureCause::ConnectionRefused:
        return StatusMeaning::ConnectionRefused;
    case FailureCause::HostNotFound:
        return StatusMeaning::HostNotFound;
    case FailureCause::TlsCertificate:
        return StatusMeaning::TlsCertificate;
    case FailureCause::TlsFailure:
        return StatusMeaning::TlsFailure;
    case FailureCause::TooManyRedirects:
        return StatusMeaning::TooManyRedirects;
    case FailureCause::ConnectionFailed:
        return StatusMeaning::ConnectionFailed;
    case FailureCause::ConnectionClosed:
        return StatusMeaning::ConnectionClosed;
    case FailureCause::BadAnswer:
        return StatusMeaning::BadAnswer;
    case FailureCause::InvalidLink:
        return StatusMeaning::InvalidLink;
    case FailureCause::RateLimited: // the verdict has already said "try later"
    case FailureCause::None:
    case FailureCause::Other:
        break;
    }
    return std::nullopt;
}

// Verdicts that a failure cause can say more about.
bool causeMayExplain(LinkVerdict verdict, const LinkItem& item) {
    switch (verdict) {
    case LinkVerdict::ServerError:
    case LinkVerdict::TimedOut:
        return true;
    case LinkVerdict::UnknownStatus:
        return !item.unsupported;
    default:
        return false;
    }
}

} // namespace

std::span<const StatusMeaning> allStatusMeanings() {
    static constexpr StatusMeaning All[] = {
        StatusMeaning::Ok,
        StatusMeaning::Dead,
        StatusMeaning::Unavailable,
        StatusMeaning::Blocked,
        StatusMeaning::Suspect,
        StatusMeaning::ServerError,
        StatusMeaning::TimedOut,
        StatusMeaning::ConnectionRefused,
        StatusMeaning::HostNotFound,
        StatusMeaning::TlsCertificate,
        StatusMeaning::TlsFailure,
        StatusMeaning::TooManyRedirects,
        StatusMeaning::ConnectionFailed,
        StatusMeaning::ConnectionClosed,
        StatusMeaning::BadAnswer,
        StatusMeaning::TryLater,
        StatusMeaning::Unchecked,
        StatusMeaning::InvalidLink,
        StatusMeaning::UnknownStatus,
    };
    return All;
}

std::string_view statusMeaningWords(StatusMeaning meaning) {
    switch (meaning) {
    case StatusMeaning::Ok:
        return "OK";
    case StatusMeaning::Dead:
        return "dead";
    case StatusMeaning::ServerError:
        return "server error";
    case StatusMeaning::TimedOut:
        return "timed out";
    case StatusMeaning::ConnectionRefused:
        return "connection refused";
    case StatusMeaning::HostNotFound:
        return "host not found";
    case StatusMeaning::TlsCertificate:
        return "TLS: certificate not trusted";
    case StatusMeaning::TlsFailure:
        return "TLS: secure connection failed";
    case StatusMeaning::TooManyRedirects:
        return "too many redirects";
    case StatusMeaning::ConnectionFailed:
        return "connection failed";
    case StatusMeaning::ConnectionClosed:
        return "connection closed";
    case StatusMeaning::BadAnswer:
        return "bad answer";
    case StatusMeaning::TryLater:
        return "try later";
    case StatusMeaning::Unchecked:
        return "unchecked";
    case StatusMeaning::InvalidLink:
        return "not a valid link";
    case StatusMeaning::Unavailable:
        return "unavailable";
    case StatusMeaning::Blocked:
        return "blocked";
    case StatusMeaning::Suspect:
        return "suspect";
    case StatusMeaning::UnknownStatus:
        break;
    }
    return "unknown status";
}

std::optional<StatusMeaning> statusMeaningFromWords(std::string_view words) {
    for (const StatusMeaning meaning : allStatusMeanings())
        if (statusMeaningWords(meaning) == words)
            return meaning;
    return std::nullopt;
}

RowStatus rowStatus(const LinkItem& item) {
    RowStatus status;
    // A code helps where the status alone decided; before a verdict that rules or a header rule
    // gave ("200 dead — deleted") it reads as a contradiction, and the evidence says it anyway.
    const bool plainAnswer =
        !hasDecidedVerdict(item) && (item.httpStatus == 0 || item.httpStatus == item.result);
    if (item.result >= 100 && plainAnswer)
        status.httpCode = item.result;
    const LinkVerdict verdict = linkVerdict(item);
    status.meaning = statusMeaningOf(verdict);
    if (causeMayExplain(verdict, item))
        status.meaning = meaningOfCause(item.cause).value_or(status.meaning);
    status.reason = item.reason;
    return status;
}

std::string rowStatusText(const RowStatus& status, int timeoutSeconds) {
    std::string text;
    if (status.httpCode)
        text = std::to_string(*status.httpCode) + " ";
    text += statusMeaningWords(status.meaning);
    if (status.meaning == StatusMeaning::TimedOut && timeoutSeconds > 0)
        text += " (" + std::to_string(timeoutSeconds) + " s)";
    return withReasonWords(text, status.reason);
}

StatusMeaning statusMeaningOf(LinkVerdict verdict) {
    switch (verdict) {
    case LinkVerdict::Ok:
        return StatusMeaning::Ok;
    case LinkVerdict::Dead:
        return StatusMeaning::Dead;
    case LinkVerdict::ServerError:
        return StatusMeaning::ServerError;
    case LinkVerdict::TimedOut:
        return StatusMeaning::TimedOut;
    case LinkVerdict::Unchecked:
        return StatusMeaning::Unchecked;
    case LinkVerdict::TryLater:
        return StatusMeaning::TryLater;
    case LinkVerdict::Unavailable:
        return StatusMeaning::Unavailable;
    case LinkVerdict::Blocked:
        return StatusMeaning::Blocked;
    case LinkVerdict::Suspect:
        return StatusMeaning::Suspect;
    case LinkVerdict::UnknownStatus:
        break;
    }
    return StatusMeaning::UnknownStatus;
}

} // namespace bvlc
