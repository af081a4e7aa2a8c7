#include "fake_probes.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace bvlc::test {

std::string FakeHost(std::string_view link) {
    const auto start = link.find("://");
    if (start == std::string_view::npos)
        return {};
    const auto hostStart = start + 3;
    return std::string(link.substr(hostStart, link.find('/', hostStart) - hostStart));
}

TProbeServices FakeNetwork::Services() {
    TProbeServices services;
    services.IsMegaLink = [](std::string_view link) { return FakeHost(link) == "mega"; };
    services.HostKey = [](std::string_view link) { return FakeHost(link); };
    auto probe = [this](const std::string& link, std::int32_t& status) {
        const std::string host = FakeHost(link);
        Enter(host);
        {
            std::lock_guard lock(mutex_);
            probed_.push_back(link);
        }
        const FakeAnswer answer = Answer(link);
        std::this_thread::sleep_for(answer.delay);
        Leave(host);
        if (answer.fail)
            throw std::runtime_error("probe failed");
        status = answer.status;
        return answer;
    };
    services.Http = [probe](const std::string& link, std::int32_t& status, std::int64_t& fileSize,
                            std::chrono::milliseconds) {
        const FakeAnswer answer = probe(link, status);
        fileSize = answer.fileSize;
        return answer.header;
    };
    services.Mega = [probe](const std::string& link, std::int32_t& result, std::chrono::milliseconds) {
        probe(link, result);
    };
    return services;
}

std::vector<std::string> FakeNetwork::Probed() const {
    std::lock_guard lock(mutex_);
    return probed_;
}

int FakeNetwork::MaxInFlightPerHost() const {
    std::lock_guard lock(mutex_);
    int most = 0;
    for (const auto& [host, count] : maxPerHost_)
        most = std::max(most, count);
    return most;
}

FakeAnswer FakeNetwork::Answer(const std::string& link) const {
    const auto found = answers_.find(link);
    return found == answers_.end() ? FakeAnswer{} : found->second;
}

void FakeNetwork::Enter(const std::string& host) {
    std::lock_guard lock(mutex_);
    ++inFlight_;
    maxInFlight_.store(std::max(maxInFlight_.load(), inFlight_));
    const int onHost = ++inFlightPerHost_[host];
    maxPerHost_[host] = std::max(maxPerHost_[host], onHost);
}

void FakeNetwork::Leave(const std::string& host) {
    std::lock_guard lock(mutex_);
    --inFlight_;
    --inFlightPerHost_[host];
}

} // namespace bvlc::test
