#include "core/check/http/retry_policy.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

TEST(RetryPolicy, TellsThrottlesAndTransientFailuresFromFinalAnswers) {
    struct Case {
        const char* name;
        CURLcode code;
        long status;
        bool requestSent;
        bool hasRetryAfter;
        RetryHint hint;
    };
    const Case cases[] = {
        {"429", CURLE_OK, 429, true, false, RetryHint::Throttled},
        {"503 with Retry-After", CURLE_OK, 503, true, true, RetryHint::Throttled},
        {"503", CURLE_OK, 503, true, false, RetryHint::Transient},
        {"502", CURLE_OK, 502, true, false, RetryHint::Transient},
        {"504", CURLE_OK, 504, true, false, RetryHint::Transient},
        {"408", CURLE_OK, 408, true, false, RetryHint::Transient},
        {"reset", CURLE_RECV_ERROR, 0, true, false, RetryHint::Transient},
        {"closed without answer", CURLE_GOT_NOTHING, 0, true, false, RetryHint::Transient},
        {"connect time-out", CURLE_OPERATION_TIMEDOUT, 0, false, false, RetryHint::Transient},
        {"slow answer", CURLE_OPERATION_TIMEDOUT, 0, true, false, RetryHint::None},
        {"200", CURLE_OK, 200, true, false, RetryHint::None},
        {"404", CURLE_OK, 404, true, false, RetryHint::None},
        {"410", CURLE_OK, 410, true, false, RetryHint::None},
        {"500", CURLE_OK, 500, true, false, RetryHint::None},
        {"certificate", CURLE_PEER_FAILED_VERIFICATION, 0, true, false, RetryHint::None},
        {"host not found", CURLE_COULDNT_RESOLVE_HOST, 0, false, false, RetryHint::None},
        {"refused", CURLE_COULDNT_CONNECT, 0, false, false, RetryHint::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransferResult result;
        result.code = c.code;
        result.status = c.status;
        result.requestSent = c.requestSent;
        EXPECT_EQ(retryHintOfTransfer(result, static_cast<std::int32_t>(c.status), c.hasRetryAfter), c.hint);
    }
}

// A GET that wanted only the headers ends as a write error; its status still counts.
TEST(RetryPolicy, AnAnswerStoppedAtItsBodyCountsByItsStatus) {
    struct Case {
        long status;
        bool hasRetryAfter;
        RetryHint hint;
    };
    const Case cases[] = {
        {429, false, RetryHint::Throttled}, {503, true, RetryHint::Throttled},
        {502, false, RetryHint::Transient}, {200, false, RetryHint::None},
        {404, false, RetryHint::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TransferResult result;
        result.code = CURLE_WRITE_ERROR;
        result.stoppedOnPurpose = true;
        result.status = c.status;
        result.requestSent = true;
        EXPECT_EQ(retryHintOfTransfer(result, static_cast<std::int32_t>(c.status), c.hasRetryAfter), c.hint);
    }
}

TEST(RetryPolicy, PausesDoubleFromOneSecond) {
    EXPECT_EQ(retryPause(1), 1s);
    EXPECT_EQ(retryPause(2), 2s);
    EXPECT_EQ(throttleBackoff(1), 1s);
    EXPECT_EQ(throttleBackoff(3), 4s);
    EXPECT_EQ(throttleBackoff(1000), throttleBackoff(17)); // stops doubling
}

TEST(RetryPolicy, RetriesTransientFailuresWhileRetriesAreLeft) {
    const RetryLimits limits{2min, 2};
    AttemptRecord record;
    EXPECT_EQ(decideAfterTransient(record, limits).after, 1s);
    record.retries = 1;
    EXPECT_EQ(decideAfterTransient(record, limits).after, 2s);
    record.retries = 2;
    EXPECT_FALSE(decideAfterTransient(record, limits).askAgain);
    EXPECT_FALSE(decideAfterTransient(AttemptRecord{}, RetryLimits{2min, 0}).askAgain);
}

TEST(RetryPolicy, WaitsForAThrottlingHostWithinTheLongestWait) {
    const RetryLimits limits{2min, 2};
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    struct Case {
        const char* name;
        int throttles;
        std::chrono::milliseconds sinceFirst;
        std::chrono::milliseconds wait;
        bool askAgain;
    };
    const Case cases[] = {
        {"first, short", 1, 0ms, 5s, true},
        {"first, exactly the longest", 1, 0ms, 2min, true},
        {"first, longer than the longest", 1, 0ms, 2min + 1s, false},
        {"second, reaching past the longest", 2, 100s, 30s, false},
        {"second, within", 2, 60s, 60s, true},
        {"third", 3, 2s, 1s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttemptRecord record;
        record.throttles = c.throttles;
        const RetryDecision decision =
            decideAfterThrottle(record, c.wait, start, start + c.sinceFirst, limits);
        EXPECT_EQ(decision.askAgain, c.askAgain);
        if (c.askAgain) {
            EXPECT_EQ(decision.after, c.wait);
        }
    }
}

TEST(RetryPolicy, NotesAttemptsAndWaits) {
    AttemptRecord record;
    record.attempts = 1;
    EXPECT_EQ(attemptNote(record), "");
    record.attempts = 3;
    EXPECT_EQ(attemptNote(record), "3 attempts");
    record.waited = 4400ms;
    EXPECT_EQ(attemptNote(record), "3 attempts, waited 4 s");
}

TEST(RetryPolicy, AThrottledResultCarriesItsWaitAsRetryAfter) {
    const ProbeResult result = throttledResult(0, 30s);
    EXPECT_EQ(result.retry, RetryHint::Throttled);
    EXPECT_EQ(result.cause, FailureCause::RateLimited);
    EXPECT_EQ(result.header, "Retry-After: 30\r\n");
    EXPECT_TRUE(throttledResult(0, std::nullopt).header.empty());
}

} // namespace
} // namespace bvlc
