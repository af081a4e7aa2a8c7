#include "core/check/http/retry_policy.h"

#include "core/check/http/transfer_cause.h"
#include "core/text/printable_text.h"

#include <algorithm>

namespace bvlc {

namespace {

constexpr std::chrono::milliseconds FirstPause = std::chrono::seconds(1);
// Doubling stops here; the longest wait decides long before.
constexpr int MaxDoublings = 16;

std::chrono::milliseconds doubled(int times) {
    return FirstPause * (std::int64_t{1} << std::clamp(times, 0, MaxDoublings));
}

bool isTransientStatus(std::int32_t status, bool hasRetryAfter) {
    switch (status) {
    case 408:
    case 502:
    case 504:
        return true;
    case 503:
        return !hasRetryAfter;
    default:
        return false;
    }
}

} // namespace

RetryHint retryHintOfTransfer(const TransferResult& result, std::int32_t status, bool hasRetryAfter) {
    // A transfer we stopped at the body (a GET that wanted only the headers, a page cut at its
    // limit, a redirect not yet followed) has its whole status line and headers.
    if (result.code == CURLE_OK || result.stoppedOnPurpose)
        return status == 429 || (status == 503 && hasRetryAfter) ? RetryHint::Throttled
               : isTransientStatus(status, hasRetryAfter)        ? RetryHint::Transient
                                                                 : RetryHint::None;
    switch (causeOfTransfer(result)) {
    case FailureCause::ConnectionClosed: // reset or closed before a whole answer
        return RetryHint::Transient;
    case FailureCause::TimedOut:
        // A server that took the request and then stalled is slow, not flaky: its time-out stands.
        return result.requestSent ? RetryHint::None : RetryHint::Transient;
    default:
        return RetryHint::None;
    }
}

std::chrono::milliseconds retryPause(int retry) {
    return doubled(retry - 1);
}

std::chrono::milliseconds throttleBackoff(int throttlesInARow) {
    return doubled(throttlesInARow - 1);
}

RetryDecision decideAfterTransient(const AttemptRecord& record, const RetryLimits& limits) {
    if (record.retries >= limits.retries)
        return {};
    return {true, retryPause(record.retries + 1)};
}

RetryDecision decideAfterThrottle(const AttemptRecord& record, std::chrono::milliseconds wait,
                                  std::chrono::steady_clock::time_point hostThrottledSince,
                                  std::chrono::steady_clock::time_point now, const RetryLimits& limits) {
    if (record.throttles >= MaxThrottlesPerLink)
        return {};
    if ((now - hostThrottledSince) + wait > limits.longestWait)
        return {};
    return {true, wait};
}

ProbeResult throttledResult(std::int32_t status, std::optional<std::chrono::seconds> wait) {
    ProbeResult result;
    result.status = status;
    result.cause = FailureCause::RateLimited;
    result.retry = RetryHint::Throttled;
    if (wait)
        result.header = "Retry-After: " + std::to_string(wait->count()) + "\r\n";
    return result;
}

ProbeResult tryLaterResult(std::int32_t status, std::chrono::milliseconds askedWait) {
    ProbeResult result;
    result.status = status;
    result.cause = FailureCause::RateLimited;
    result.reason = "rate-limited";
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(askedWait);
    result.evidence = "host asked to wait " + std::to_string(seconds.count()) + " s";
    return result;
}

ProbeResult backedOffResult(std::int32_t status, const std::optional<std::string>& unreadableWait) {
    constexpr std::size_t LongestQuote = 40;
    ProbeResult result;
    result.status = status;
    result.cause = FailureCause::RateLimited;
    result.reason = "rate-limited";
    result.evidence = unreadableWait ? "rate limited with a Retry-After that cannot be read (\"" +
                                           shortExcerpt(*unreadableWait, LongestQuote) + "\")"
                                     : std::string("rate limited without a Retry-After");
    return result;
}

std::string attemptNote(const AttemptRecord& record) {
    std::string note;
    if (record.attempts > 1)
        note = std::to_string(record.attempts) + " attempts";
    const auto waited = std::chrono::round<std::chrono::seconds>(record.waited);
    if (waited > std::chrono::seconds::zero()) {
        if (!note.empty())
            note += ", ";
        note += "waited " + std::to_string(waited.count()) + " s";
    }
    return note;
}

} // namespace bvlc
