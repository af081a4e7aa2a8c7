#pragma once

#include "core/check/http/curl_transfer.h"
#include "core/check/probe_result.h"
#include "core/check/retry_hint.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace bvlc {

// How far a run goes for one link before it keeps the answer it has.
struct RetryLimits {
    // The longest a throttling host may hold its links, all of them together, counted from its
    // first rate limit in the run: a wait that reaches past it gives "try later".
    std::chrono::milliseconds longestWait{std::chrono::minutes(2)};
    int retries = 2; // asks after a transient failure, beyond the first
};

// Rate limits of one link before it ends as "try later", whatever the waits asked for.
inline constexpr int MaxThrottlesPerLink = 3;

// What one link has been through in a run.
struct AttemptRecord {
    int attempts = 0;                                  // requests sent (a HEAD and its GET count once)
    int retries = 0;                                   // of them, asks after a transient failure
    int throttles = 0;                                 // rate limits answered
    std::chrono::milliseconds askedWait{0};            // the longest wait a host asked for
    bool hostNamedWait = false;                        // a rate limit said how long (a readable Retry-After)
    std::optional<std::string> unreadableWait;         // the first Retry-After that could not be read
    std::chrono::milliseconds waited{0};               // time spent waiting for the host or a retry
    std::chrono::steady_clock::time_point lastEndedAt; // of the attempt before a wait
};

// Ask again after `after`, or keep the answer.
struct RetryDecision {
    bool askAgain = false;
    std::chrono::milliseconds after{0};
};

// What a transfer's end says about asking again.
RetryHint retryHintOfTransfer(const TransferResult& result, std::int32_t status, bool hasRetryAfter);

// The pause before the n-th retry of a transient failure: 1 s, then 2 s, doubling.
std::chrono::milliseconds retryPause(int retry);
// The wait after the n-th rate limit in a row without a usable Retry-After: 1 s, then doubling.
std::chrono::milliseconds throttleBackoff(int throttlesInARow);

// After a transient failure: another try while retries are left.
RetryDecision decideAfterTransient(const AttemptRecord& record, const RetryLimits& limits);
// After a rate limit (record already counts it) whose host asks for `wait`: another try unless
// the wait reaches past the longest wait, counted from the host's first rate limit
// (hostThrottledSince), or the link was throttled too often.
RetryDecision decideAfterThrottle(const AttemptRecord& record, std::chrono::milliseconds wait,
                                  std::chrono::steady_clock::time_point hostThrottledSince,
                                  std::chrono::steady_clock::time_point now, const RetryLimits& limits);

// A rate limit told by other means than HTTP (a hoster API's code): asks the run to wait `wait`,
// or its default backoff when nothing is given.
ProbeResult throttledResult(std::int32_t status, std::optional<std::chrono::seconds> wait);

// The answer kept for a link whose host asks for a longer wait than the run allows: "try later",
// with the wait the host asked for as evidence.
ProbeResult tryLaterResult(std::int32_t status, std::chrono::milliseconds askedWait);
// The same for a link whose host never named a wait it could read, so that the run's own backoff
// waited: "rate limited without a Retry-After", or "… with a Retry-After that cannot be read (…)".
ProbeResult backedOffResult(std::int32_t status, const std::optional<std::string>& unreadableWait);

// "3 attempts, waited 4 s" for the log and the evidence; empty for one attempt without a wait.
std::string attemptNote(const AttemptRecord& record);

} // namespace bvlc
