#pragma once

#include "core/check/hosters/hoster_rule_set.h"
#include "core/check/http/curl_transfer.h"
#include "core/check/probe/probe_context.h"
#include "core/check/probe/probe_request.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <memory>
#include <optional>

namespace bvlc {

// The requests made for one link, one at a time on one handle, all within the link's deadline:
// HEAD, a GET when the server refuses HEAD, each redirect hop (MEGA links take MegaBatchProbe); a
// link of a hoster with rules is read as its rules ask (headers, a page, an API) and judged by them,
// and a rule-less link's HTML page that stands for a file is read once more to see whether it says
// the file is gone. A rate limit or a transient failure ends the probe with a hint; waiting and
// asking again is the run's business. Whoever drives it runs each transfer (a multi handle, or a
// blocking loop) and reports its end; the probe says what comes next.
class LinkProbe {
public:
    using Clock = std::chrono::steady_clock;
    enum class Next {
        Transfer, // run easy() and call finished
        Wait,     // call resume at wakeAt() (for a probe that must pause between its requests)
        Done,     // takeResult
        Work,     // a batch probe's: run takeWork() off the engine's thread, then call workDone
    };

    // The link's hoster and first request address as whoever routed the link found them, so that
    // the link is parsed and looked up once.
    struct HosterFound {
        std::shared_ptr<const HosterRuleSet> rules;
        const Hoster* hoster = nullptr; // in rules
        std::string requestUrl;         // makeRequestUrl of the link
    };

    // easy: a spare handle to reuse (a new one when none is given).
    LinkProbe(ProbeRequest request, const ProbeContext& context,
              std::optional<HosterFound> found = std::nullopt, CurlEasy easy = nullptr);
    LinkProbe(const LinkProbe&) = delete;
    LinkProbe& operator=(const LinkProbe&) = delete;

    Next begin(Clock::time_point now);
    Next finished(CURLcode code, Clock::time_point now);
    Next resume(Clock::time_point now);
    // Gives up: the values of a link that was not answered.
    Next giveUp(FailureCause cause);

    CURL* easy() const { return m_easy.get(); }
    // Hands the handle on for the next probe, once this one is done or dropped.
    CurlEasy releaseEasy() { return std::move(m_easy); }
    Clock::time_point wakeAt() const { return m_wakeAt; }
    Clock::time_point deadline() const { return m_request.deadline; }
    ProbeResult takeResult() { return std::move(m_result); }

private:
    Next startRequest(Clock::time_point now);
    Next conclude(ProbeResult result);
    Next concludeClosed(); // a service closed for good: nothing is asked
    Next afterHttpAnswer(Clock::time_point now);
    // Follows the redirect the transfer stopped at; nothing when it is not to be followed (its
    // answer then stands, as a refused redirect).
    std::optional<Next> followRedirect(Clock::time_point now);
    Next refuseLocalNetwork();
    bool planFirstRequest();
    Next judge(ProbeResult found, Clock::time_point now);

    ProbeRequest m_request;
    const ProbeContext& m_context;
    CurlEasy m_easy;
    TransferState m_transfer;
    std::shared_ptr<const HosterRuleSet> m_rules;
    const Hoster* m_hoster = nullptr;            // in rules_
    std::optional<ProbeResult> m_beforePageRead; // the answer that asked for the suspect check
    std::vector<RedirectHop> m_redirects;
    bool m_sawPublicAddress = false;
    Clock::time_point m_wakeAt;
    ProbeResult m_result;
};

} // namespace bvlc
