#pragma once

#include "core/check/run/probe_services.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bvlc::test {

// What the fake network answers for one link.
struct FakeAnswer {
    std::int32_t status = 200;
    std::string header;
    std::int64_t fileSize = 0;
    std::chrono::milliseconds delay{0};
    FailureCause cause = FailureCause::None;
    std::string fileName;
    bool fail = false; // the probe cannot start: the engine throws
    RetryHint retry = RetryHint::None;

    static FakeAnswer withStatus(std::int32_t status) {
        FakeAnswer answer;
        answer.status = status;
        return answer;
    }
    // 429 with the Retry-After value given (none: no Retry-After line).
    static FakeAnswer throttled(std::optional<std::string> retryAfter) {
        FakeAnswer answer = withStatus(429);
        answer.retry = RetryHint::Throttled;
        if (retryAfter)
            answer.header = "HTTP/1.1 429 Too Many Requests\r\nRetry-After: " + *retryAfter + "\r\n";
        return answer;
    }
    static FakeAnswer transient(std::int32_t status, FailureCause cause = FailureCause::None) {
        FakeAnswer answer = withStatus(status);
        answer.retry = RetryHint::Transient;
        answer.cause = cause;
        return answer;
    }
    static FakeAnswer throwing() {
        FakeAnswer answer;
        answer.fail = true;
        return answer;
    }
    FakeAnswer& withHeader(std::string text) {
        header = std::move(text);
        return *this;
    }
    FakeAnswer& withSize(std::int64_t size) {
        fileSize = size;
        return *this;
    }
    FakeAnswer& withName(std::string name) {
        fileName = std::move(name);
        return *this;
    }
    FakeAnswer& withDelay(std::chrono::milliseconds wait) {
        delay = wait;
        return *this;
    }
};

class FakeEngine;

// A probe engine that answers from a table, keyed by link, on one thread of its own, each answer
// after its delay (a delay past the deadline ends as a time-out). It notes which links were
// probed, in which requests (a MEGA batch is one), how many requests were in flight at once, and
// which were cancelled. Links of host "mega" take the MEGA road. Unknown links answer 200 at once.
// A link given a script answers its probes in turn, the last answer for every probe after it.
class FakeNetwork {
public:
    FakeNetwork();
    ~FakeNetwork();
    void set(const std::string& link, FakeAnswer answer) { m_answers[link] = {std::move(answer)}; }
    void script(const std::string& link, std::vector<FakeAnswer> answers) {
        m_answers[link] = std::move(answers);
    }
    ProbeServices services();

    std::vector<std::string> probed() const;
    std::vector<std::vector<std::string>> requests() const;
    std::vector<std::string> cancelled() const;
    int maxInFlight() const;
    int maxInFlightPerHost() const;
    // For each probe in start order, how many probes of its host were out with it.
    std::vector<int> hostLoadAtStart() const;

private:
    friend class FakeEngine;
    FakeAnswer answer(const std::string& link);
    void enter(const std::vector<std::string>& links);
    void leave(const std::string& link, bool cancelled);

    std::map<std::string, std::vector<FakeAnswer>> m_answers; // written before a run only
    mutable std::mutex m_mutex;
    std::map<std::string, std::size_t> m_asked;
    std::vector<int> m_hostLoadAtStart;
    std::vector<std::string> m_probed;
    std::vector<std::vector<std::string>> m_requests;
    std::vector<std::string> m_cancelled;
    std::map<std::string, int> m_inFlightPerHost;
    std::map<std::string, int> m_maxPerHost;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    std::shared_ptr<FakeEngine> m_engine;
};

// The host of a link such as "http://host/path", for the fakes.
std::string fakeHost(std::string_view link);

} // namespace bvlc::test
