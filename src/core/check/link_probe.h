#pragma once

#include "core/check/curl_transfer.h"
#include "core/check/hoster_rule_set.h"
#include "core/check/probe_context.h"
#include "core/check/probe_request.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <memory>
#include <optional>

namespace bvlc {

// The requests made for one link, one at a time on one handle, all within the link's deadline:
// HEAD, a GET when the server refuses HEAD, or one more try after a rate limit's Retry-After (MEGA
// links take MegaBatchProbe); a link of a hoster with rules is read as its rules ask (headers, a
// page, an API) and judged by them, and a rule-less link's HTML page that stands for a file is read
// once more to see whether it says the file is gone. Whoever drives it runs each transfer (a multi
// handle, or a blocking loop) and reports its end; the probe says what comes next.
class TLinkProbe {
public:
    using Clock = std::chrono::steady_clock;
    enum class Next {
        Transfer, // run Easy() and call Finished
        Wait,     // call Resume at WakeAt()
        Done,     // TakeResult
    };

    TLinkProbe(TProbeRequest request, const TProbeContext& context);
    TLinkProbe(const TLinkProbe&) = delete;
    TLinkProbe& operator=(const TLinkProbe&) = delete;

    Next Begin(Clock::time_point now);
    Next Finished(CURLcode code, Clock::time_point now);
    Next Resume(Clock::time_point now);
    // Gives up: the values of a link that was not answered.
    Next GiveUp(TFailureCause cause);

    CURL* Easy() const { return easy_.get(); }
    Clock::time_point WakeAt() const { return wakeAt_; }
    Clock::time_point Deadline() const { return request_.Deadline; }
    TProbeResult TakeResult() { return std::move(result_); }

private:
    Next StartRequest(Clock::time_point now);
    Next Conclude(TProbeResult result);
    Next AfterHttpAnswer(Clock::time_point now);
    // Follows the redirect the transfer stopped at; nothing when it is not to be followed (its
    // answer then stands, as a refused redirect).
    std::optional<Next> FollowRedirect(Clock::time_point now);
    Next RefuseLocalNetwork();
    bool PlanFirstRequest();
    Next Judge(TProbeResult found, Clock::time_point now);

    TProbeRequest request_;
    const TProbeContext& context_;
    CurlEasy easy_;
    TransferState transfer_;
    bool askedAgain_ = false;
    std::shared_ptr<const HosterRuleSet> rules_;
    const Hoster* hoster_ = nullptr;             // in rules_
    std::optional<TProbeResult> beforePageRead_; // the answer that asked for the suspect check
    int redirects_ = 0;
    bool sawPublicAddress_ = false;
    Clock::time_point wakeAt_;
    TProbeResult result_;
};

} // namespace bvlc
