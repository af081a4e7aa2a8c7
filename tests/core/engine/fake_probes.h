#pragma once

#include "core/check/probe_services.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bvlc::test {

// What the fake network answers for one link.
struct FakeAnswer {
    std::int32_t status = 200;
    std::string header;
    std::int64_t fileSize = 0;
    std::chrono::milliseconds delay{0};
    std::string fileName;
    bool fail = false; // the probe cannot start: the engine throws

    static FakeAnswer Status(std::int32_t status) {
        FakeAnswer answer;
        answer.status = status;
        return answer;
    }
    static FakeAnswer Throwing() {
        FakeAnswer answer;
        answer.fail = true;
        return answer;
    }
    FakeAnswer& WithHeader(std::string text) {
        header = std::move(text);
        return *this;
    }
    FakeAnswer& WithSize(std::int64_t size) {
        fileSize = size;
        return *this;
    }
    FakeAnswer& WithName(std::string name) {
        fileName = std::move(name);
        return *this;
    }
    FakeAnswer& WithDelay(std::chrono::milliseconds wait) {
        delay = wait;
        return *this;
    }
};

class FakeEngine;

// A probe engine that answers from a table, keyed by link, on one thread of its own, each answer
// after its delay (a delay past the deadline ends as a time-out). It notes which links were
// probed, in which requests (a MEGA batch is one), how many requests were in flight at once, and
// which were cancelled. Links of host "mega" take the MEGA road. Unknown links answer 200 at once.
class FakeNetwork {
public:
    FakeNetwork();
    ~FakeNetwork();
    void Set(const std::string& link, FakeAnswer answer) { answers_[link] = std::move(answer); }
    TProbeServices Services();

    std::vector<std::string> Probed() const;
    std::vector<std::vector<std::string>> Requests() const;
    std::vector<std::string> Cancelled() const;
    int MaxInFlight() const;
    int MaxInFlightPerHost() const;

private:
    friend class FakeEngine;
    FakeAnswer Answer(const std::string& link) const;
    void Enter(const std::vector<std::string>& links);
    void Leave(const std::string& link, bool cancelled);

    std::map<std::string, FakeAnswer> answers_; // written before a run only
    mutable std::mutex mutex_;
    std::vector<std::string> probed_;
    std::vector<std::vector<std::string>> requests_;
    std::vector<std::string> cancelled_;
    std::map<std::string, int> inFlightPerHost_;
    std::map<std::string, int> maxPerHost_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
    std::shared_ptr<FakeEngine> engine_;
};

// The host of a link such as "http://host/path", for the fakes.
std::string FakeHost(std::string_view link);

} // namespace bvlc::test
