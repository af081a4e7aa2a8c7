#include "core/results/status_meaning.h"

#include "core/check/link_verdict.h"
#include "core/check/reason.h"

#include <string_view>

namespace bvlc {

namespace {

std::optional<TStatusMeaning> MeaningOfCause(TFailureCause cause) {
    switch (cause) {
    case TFailureCause::TimedOut:
        return TStatusMeaning::TimedOut;
    case TFailureCause::ConnectionRefused:
        return TStatusMeaning::ConnectionRefused;
    case TFailureCause::HostNotFound:
        return TStatusMeaning::HostNotFound;
    case TFailureCause::TlsCertificate:
        return TStatusMeaning::TlsCertificate;
    case TFailureCause::TlsFailure:
        return TStatusMeaning::TlsFailure;
    case TFailureCause::TooManyRedirects:
        return TStatusMeaning::TooManyRedirects;
    case TFailureCause::ConnectionFailed:
        return TStatusMeaning::ConnectionFailed;
    case TFailureCause::ConnectionClosed:
        return TStatusMeaning::ConnectionClosed;
    case TFailureCause::BadAnswer:
        return TStatusMeaning::BadAnswer;
    case TFailureCause::InvalidLink:
        return TStatusMeaning::InvalidLink;
    case TFailureCause::RateLimited: // the verdict has already said "try later"
    case TFailureCause::None:
    case TFailureCause::Other:
        break;
    }
    return std::nullopt;
}

TStatusMeaning MeaningOfVerdict(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return TStatusMeaning::Ok;
    case TLinkVerdict::Dead:
        return TStatusMeaning::Dead;
    case TLinkVerdict::ServerError:
        return TStatusMeaning::ServerError;
    case TLinkVerdict::TimedOut:
        return TStatusMeaning::TimedOut;
    case TLinkVerdict::Unchecked:
        return TStatusMeaning::Unchecked;
    case TLinkVerdict::TryLater:
        return TStatusMeaning::TryLater;
    case TLinkVerdict::Unavailable:
        return TStatusMeaning::Unavailable;
    case TLinkVerdict::Blocked:
        return TStatusMeaning::Blocked;
    case TLinkVerdict::Suspect:
        return TStatusMeaning::Suspect;
    case TLinkVerdict::UnknownStatus:
        break;
    }
    return TStatusMeaning::UnknownStatus;
}

// Verdicts that a failure cause can say more about.
bool CauseMayExplain(TLinkVerdict verdict, const TLinkItem& item) {
    switch (verdict) {
    case TLinkVerdict::ServerError:
    case TLinkVerdict::TimedOut:
        return true;
    case TLinkVerdict::UnknownStatus:
        return !item.Unsupported;
    default:
        return false;
    }
}

} // namespace

std::span<const TStatusMeaning> allStatusMeanings() {
    static constexpr TStatusMeaning All[] = {
        TStatusMeaning::Ok,
        TStatusMeaning::Dead,
        TStatusMeaning::Unavailable,
        TStatusMeaning::Blocked,
        TStatusMeaning::Suspect,
        TStatusMeaning::ServerError,
        TStatusMeaning::TimedOut,
        TStatusMeaning::ConnectionRefused,
        TStatusMeaning::HostNotFound,
        TStatusMeaning::TlsCertificate,
        TStatusMeaning::TlsFailure,
        TStatusMeaning::TooManyRedirects,
        TStatusMeaning::ConnectionFailed,
        TStatusMeaning::ConnectionClosed,
        TStatusMeaning::BadAnswer,
        TStatusMeaning::TryLater,
        TStatusMeaning::Unchecked,
        TStatusMeaning::InvalidLink,
        TStatusMeaning::UnknownStatus,
    };
    return All;
}

std::string_view StatusMeaningWords(TStatusMeaning meaning) {
    switch (meaning) {
    case TStatusMeaning::Ok:
        return "OK";
    case TStatusMeaning::Dead:
        return "dead";
    case TStatusMeaning::ServerError:
        return "server error";
    case TStatusMeaning::TimedOut:
        return "timed out";
    case TStatusMeaning::ConnectionRefused:
        return "connection refused";
    case TStatusMeaning::HostNotFound:
        return "host not found";
    case TStatusMeaning::TlsCertificate:
        return "TLS: certificate not trusted";
    case TStatusMeaning::TlsFailure:
        return "TLS: secure connection failed";
    case TStatusMeaning::TooManyRedirects:
        return "too many redirects";
    case TStatusMeaning::ConnectionFailed:
        return "connection failed";
    case TStatusMeaning::ConnectionClosed:
        return "connection closed";
    case TStatusMeaning::BadAnswer:
        return "bad answer";
    case TStatusMeaning::TryLater:
        return "try later";
    case TStatusMeaning::Unchecked:
        return "unchecked";
    case TStatusMeaning::InvalidLink:
        return "not a valid link";
    case TStatusMeaning::Unavailable:
        return "unavailable";
    case TStatusMeaning::Blocked:
        return "blocked";
    case TStatusMeaning::Suspect:
        return "suspect";
    case TStatusMeaning::UnknownStatus:
        break;
    }
    return "unknown status";
}

TRowStatus RowStatus(const TLinkItem& item) {
    TRowStatus status;
    if (item.Result >= 100)
        status.HttpCode = item.Result;
    const TLinkVerdict verdict = LinkVerdict(item);
    status.Meaning = MeaningOfVerdict(verdict);
    if (CauseMayExplain(verdict, item))
        status.Meaning = MeaningOfCause(item.Cause).value_or(status.Meaning);
    status.Reason = item.Reason;
    return status;
}

std::string RowStatusText(const TRowStatus& status, int timeoutSeconds) {
    std::string text;
    if (status.HttpCode)
        text = std::to_string(*status.HttpCode) + " ";
    text += StatusMeaningWords(status.Meaning);
    if (status.Meaning == TStatusMeaning::TimedOut && timeoutSeconds > 0)
        text += " (" + std::to_string(timeoutSeconds) + " s)";
    return withReasonWords(text, status.Reason);
}

TStatusMeaning StatusMeaningOf(TLinkVerdict verdict) {
    switch (verdict) {
    case TLinkVerdict::Ok:
        return TStatusMeaning::Ok;
    case TLinkVerdict::Dead:
        return TStatusMeaning::Dead;
    case TLinkVerdict::ServerError:
        return TStatusMeaning::ServerError;
    case TLinkVerdict::TimedOut:
        return TStatusMeaning::TimedOut;
    case TLinkVerdict::Unchecked:
        return TStatusMeaning::Unchecked;
    case TLinkVerdict::TryLater:
        return TStatusMeaning::TryLater;
    case TLinkVerdict::Unavailable:
        return TStatusMeaning::Unavailable;
    case TLinkVerdict::Blocked:
        return TStatusMeaning::Blocked;
    case TLinkVerdict::Suspect:
        return TStatusMeaning::Suspect;
    case TLinkVerdict::UnknownStatus:
        break;
    }
    return TStatusMeaning::UnknownStatus;
}

} // namespace bvlc
