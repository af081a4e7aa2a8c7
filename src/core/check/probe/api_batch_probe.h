#pragma once

#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/http/curl_transfer.h"
#include "core/check/probe/batch_probe.h"
#include "core/check/probe/probe_context.h"

#include <memory>
#include <string>
#include <vector>

namespace bvlc {

// One call of an api hoster's availability API for the ids of a batch of its links (as many as
// the hoster's max_batch allows; one for a hoster that takes one id per call). Each link gets the
// verdict the hoster's rules give the part of the answer about its id; an id the answer does not
// name is unknown, and a call that fails fails every link of the batch with the call's cause.
// A link that names no id, or that is not the first link's hoster's, gets its finding at once.
class ApiBatchProbe : public BatchProbe {
public:
    ApiBatchProbe(std::vector<std::string> links, Clock::time_point deadline, const ProbeContext& context);
    ApiBatchProbe(const ApiBatchProbe&) = delete;
    ApiBatchProbe& operator=(const ApiBatchProbe&) = delete;

    Next begin(Clock::time_point now) override;
    Next finished(CURLcode code, Clock::time_point now) override;
    Next giveUp(FailureCause cause) override;

    CURL* easy() const override { return m_easy.get(); }
    std::vector<Finding> takeFindings() override { return std::exchange(m_findings, {}); }

private:
    bool planCall(); // false when the call cannot be made
    void judgeAnswer();
    void reportEach(const ProbeResult& result);
    void report(std::size_t position, ProbeResult result);

    std::vector<std::string> m_links;
    Clock::time_point m_deadline;
    const ProbeContext& m_context;
    std::shared_ptr<const HosterRuleSet> m_rules;
    const Hoster* m_hoster = nullptr; // in m_rules
    // The links the call asks about, by position, with their ids.
    std::vector<std::size_t> m_asked;
    std::vector<std::string> m_ids;
    CurlEasy m_easy;
    CurlList m_headers;
    TransferState m_transfer;
    std::vector<bool> m_reported;
    std::vector<Finding> m_findings;
};

} // namespace bvlc
