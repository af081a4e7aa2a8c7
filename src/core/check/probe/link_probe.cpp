#include "core/check/probe/link_probe.h"

#include "core/check/hosters/closed_service.h"
#include "core/check/http/failure_evidence.h"
#include "core/check/http/retry_after.h"
#include "core/check/http/retry_policy.h"
#include "core/check/http/transfer_cause.h"
#include "core/check/http/url_parts.h"
#include "core/check/http/user_agent.h"
#include "core/check/link_item.h"
#include "core/check/probe/inet.h"
#include "core/check/probe/page_check.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace bvlc {

namespace {

// As many as libcurl followed when it followed them itself.
constexpr std::size_t MaxRedirects = 10;

// A server that refuses HEAD says nothing about whether the link is dead.
bool refusesHead(const TransferResult& result) {
    return result.code == CURLE_OK && (result.status == 405 || result.status == 501);
}

ProbeResult failure(std::int32_t status, FailureCause cause) {
    ProbeResult result;
    result.status = status;
    result.cause = cause;
    return result;
}

} // namespace

LinkProbe::LinkProbe(ProbeRequest request, const ProbeContext& context, std::optional<HosterFound> found,
                     CurlEasy easy)
    : m_request(std::move(request)), m_context(context),
      m_easy(easy ? std::move(easy) : CurlEasy(curl_easy_init())) {
    m_transfer.easy = m_easy.get();
    if (found) {
        m_rules = std::move(found->rules);
        m_hoster = found->hoster;
        m_transfer.plan.url = std::move(found->requestUrl);
    }
}

LinkProbe::Next LinkProbe::begin(Clock::time_point now) {
    if (!m_easy)
        return conclude(failure(link_status::NoHandle, FailureCause::Other));
    if (!m_rules) {
        m_rules = m_context.hosterRules();
        // Links of api hosters never come here: the engine asks their API in batches.
        m_hoster = m_rules->findForLink(m_request.link);
    }
    if (m_hoster && m_hoster->request == RequestKind::Closed)
        return concludeClosed();
    if (!planFirstRequest())
        return conclude(failure(link_status::NoUsableHost, FailureCause::InvalidLink));
    return startRequest(now);
}

LinkProbe::Next LinkProbe::concludeClosed() {
    RuleVerdict closed = closedServiceVerdict(*m_hoster, m_request.link);
    ProbeResult result = failure(link_status::NoResponse, FailureCause::None);
    result.decidedVerdict = closed.verdict;
    result.reason = std::move(closed.reason);
    result.evidence = std::move(closed.evidence);
    result.hoster = m_hoster->name;
    return conclude(std::move(result));
}

bool LinkProbe::planFirstRequest() {
    TransferPlan& plan = m_transfer.plan;
    if (plan.url.empty())
        plan.url = makeRequestUrl(m_request.link);
    plan.agent = getUserAgent();
    plan.bodyMode = m_request.useHead ? BodyMode::None : BodyMode::HeadersOnly;
    plan.stopAtRedirect = true;
    if (m_hoster && m_hoster->request == RequestKind::Page)
        planPageRead(plan, m_hoster->maxBytes);
    return !plan.url.empty();
}

LinkProbe::Next LinkProbe::startRequest(Clock::time_point now) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_request.deadline - now);
    if (left <= std::chrono::milliseconds::zero())
        return giveUp(FailureCause::TimedOut);
    const PrivateAddressRule rule = m_context.transfer().privateAddresses;
    m_transfer.plan.refuseLocalNetwork =
        !m_request.mega && (rule == PrivateAddressRule::RefuseAll ||
                            (rule == PrivateAddressRule::RefuseAfterPublic && m_sawPublicAddress));
    if (!prepareTransfer(m_transfer, left, m_context.transfer()))
        return conclude(failure(link_status::NoHandle, FailureCause::Other));
    return Next::Transfer;
}

LinkProbe::Next LinkProbe::finished(CURLcode code, Clock::time_point now) {
    completeTransfer(m_transfer, code);
    return afterHttpAnswer(now);
}

LinkProbe::Next LinkProbe::resume(Clock::time_point now) {
    return startRequest(now);
}

LinkProbe::Next LinkProbe::giveUp(FailureCause cause) {
    ProbeResult none = failure(link_status::NoResponse, cause);
    none.evidence = failureEvidence(cause, m_transfer.result, m_transfer.plan.url);
    return conclude(std::move(none));
}

LinkProbe::Next LinkProbe::afterHttpAnswer(Clock::time_point now) {
    TransferResult& answer = m_transfer.result;
    if (answer.refusedLocalNetwork)
        return refuseLocalNetwork();
    if (!answer.primaryAddress.empty() && !isLocalNetworkAddress(answer.primaryAddress))
        m_sawPublicAddress = true;
    if (m_transfer.plan.bodyMode == BodyMode::None && refusesHead(answer)) {
        m_transfer.plan.bodyMode = BodyMode::HeadersOnly;
        return startRequest(now);
    }
    const bool redirected = answer.status >= 300 && answer.status < 400 && !answer.location.empty() &&
                            (answer.stoppedOnPurpose || answer.code == CURLE_OK);
    if (redirected) {
        if (const auto next = followRedirect(now))
            return *next;
    }
    const std::int32_t status = statusOfTransfer(answer);
    if (refusedRange(m_transfer.plan, status)) {
        m_transfer.plan.rangeBytes = 0; // once: the next answer stands as it is
        return startRequest(now);
    }
    if (auto blocked = botWallResult(status, answer, m_hoster))
        return conclude(std::move(*blocked));
    const bool hasRetryAfter = retryAfterDelay(answer.rawHeaders, std::time(nullptr)).has_value();
    const RetryHint hint = retryHintOfTransfer(answer, status, hasRetryAfter);
    if (hint == RetryHint::Throttled) {
        // The run decides whether to wait; it reads the Retry-After from the header text.
        ProbeResult limited = failure(status, FailureCause::RateLimited);
        limited.retry = hint;
        if (!answer.headersTooLong)
            limited.header = std::move(answer.rawHeaders);
        return conclude(std::move(limited));
    }
    ProbeResult found = failure(status, causeOfTransfer(answer));
    found.retry = hint;
    if (status < 100)
        found.evidence = failureEvidence(found.cause, answer, m_transfer.plan.url);
    if (status == 200) {
        found.fileSize = std::max<std::int64_t>(answer.contentLength, 0);
        if (!answer.headersTooLong)
            found.header = answer.rawHeaders;
    }
    return judge(std::move(found), now);
}

LinkProbe::Next LinkProbe::judge(ProbeResult found, Clock::time_point now) {
    const TransferResult& answer = m_transfer.result;
    if (m_beforePageRead)
        return conclude(withSuspectVerdict(*std::exchange(m_beforePageRead, std::nullopt), answer));
    found = withFileFacts(std::move(found), m_request.link, answer);
    if (m_hoster)
        return conclude(withHosterVerdict(std::move(found), *m_hoster, answer));
    if (wantsSuspectCheck(m_request.link, answer)) {
        m_beforePageRead = std::move(found);
        planPageRead(m_transfer.plan, SuspectPageBytes);
        return startRequest(now);
    }
    return conclude(std::move(found));
}

std::optional<LinkProbe::Next> LinkProbe::followRedirect(Clock::time_point now) {
    TransferResult& answer = m_transfer.result;
    const std::string target = redirectTarget(m_transfer.plan.url, answer.location);
    // The same values libcurl gave when it refused to follow: the redirect's status stands.
    answer.stoppedOnPurpose = false;
    if (m_redirects.size() >= MaxRedirects) {
        answer.code = CURLE_TOO_MANY_REDIRECTS;
        return std::nullopt;
    }
    if (target.empty()) {
        answer.code = CURLE_UNSUPPORTED_PROTOCOL;
        return std::nullopt;
    }
    m_redirects.push_back(RedirectHop{static_cast<std::int32_t>(answer.status), target});
    m_transfer.plan.url = target;
    return startRequest(now);
}

// The request was not sent: the address lies in the local network and the rule refuses it there.
LinkProbe::Next LinkProbe::refuseLocalNetwork() {
    ProbeResult blocked = failure(link_status::NoResponse, FailureCause::None);
    blocked.decidedVerdict = LinkVerdict::Blocked;
    blocked.reason = "private-address";
    blocked.evidence = m_transfer.result.primaryAddress + " (" + m_transfer.plan.url + ")";
    if (!m_redirects.empty())
        blocked.evidence = "redirect to " + blocked.evidence;
    return conclude(std::move(blocked));
}

LinkProbe::Next LinkProbe::conclude(ProbeResult result) {
    m_result = std::move(result);
    m_result.redirects = std::move(m_redirects);
    return Next::Done;
}

} // namespace bvlc
