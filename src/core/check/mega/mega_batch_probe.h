#pragma once

#include "core/check/http/curl_transfer.h"
#include "core/check/mega/mega_link.h"
#include "core/check/probe/batch_probe.h"
#include "core/check/probe/link_probe.h"
#include "core/check/probe/probe_context.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bvlc {

// The API calls made for a batch of MEGA links, one at a time on one handle, all by one deadline:
// one call for the file links, one per folder link. A call that fails as a whole (no answer, an
// HTTP failure, a whole-request error, an array that does not match) is made once more as two
// halves before its links get the failure. Findings come link by link, as each call ends. A large
// folder listing is read as work off the engine's thread; the link's time-out covers that too.
class MegaBatchProbe : public BatchProbe {
public:
    MegaBatchProbe(std::vector<std::string> links, Clock::time_point deadline, const ProbeContext& context);
    MegaBatchProbe(const MegaBatchProbe&) = delete;
    MegaBatchProbe& operator=(const MegaBatchProbe&) = delete;

    Next begin(Clock::time_point now) override;
    Next finished(CURLcode code, Clock::time_point now) override;
    Next giveUp(FailureCause cause) override;
    Work takeWork() override { return std::exchange(m_work, {}); }
    Next workDone(ProbeResult result, Clock::time_point now) override;

    CURL* easy() const override { return m_easy.get(); }
    std::vector<Finding> takeFindings() override { return std::exchange(m_findings, {}); }

private:
    struct Call {
        std::vector<std::size_t> positions;
        bool folder = false;
        bool retry = false; // a half of a failed call: not split again
    };

    Next startCall(Clock::time_point now);
    void judgeFileCall(const Call& call);
    // Next::Work for a listing too large to read here, else the next call.
    Next judgeFolderCall(const Call& call, Clock::time_point now);
    void refuseCall(const Call& call);
    void failCall(const Call& call, FailureCause cause, std::optional<std::int64_t> requestError,
                  const std::string& why);
    void report(std::size_t position, ProbeResult result);

    std::vector<MegaLink> m_links;
    Clock::time_point m_deadline;
    const ProbeContext& m_context;
    CurlEasy m_easy;
    CurlList m_postHeaders;
    TransferState m_transfer;
    std::deque<Call> m_calls; // the front one runs
    std::vector<bool> m_reported;
    std::vector<Finding> m_findings;
    Work m_work;
    std::optional<std::size_t> m_working; // the folder link whose listing is being read elsewhere
};

} // namespace bvlc
