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
#include <string>
#include <utility>
#include <vector>

namespace bvlc {

// The API calls made for a batch of MEGA links, one at a time on one handle, all by one deadline:
// one call for the file links, one per folder link. A call that fails as a whole (no answer, an
// HTTP failure, a whole-request error, an array that does not match) is made once more as two
// halves before its links get the failure. Findings come link by link, as each call ends.
class MegaBatchProbe : public BatchProbe {
public:
    MegaBatchProbe(std::vector<std::string> links, Clock::time_point deadline, const ProbeContext& context);
    MegaBatchProbe(const MegaBatchProbe&) = delete;
    MegaBatchProbe& operator=(const MegaBatchProbe&) = delete;

    Next begin(Clock::time_point now) override;
    Next finished(CURLcode code, Clock::time_point now) override;
    Next giveUp(FailureCause cause) override;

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
    void judgeFolderCall(const Call& call);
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
};

} // namespace bvlc
