#include "core/check/probe/api_batch_probe.h"

#include "core/check/hosters/api_call.h"
#include "core/check/hosters/hoster_evaluation.h"
#include "core/check/hosters/page_text.h"
#include "core/check/http/retry_after.h"
#include "core/check/http/retry_policy.h"
#include "core/check/http/transfer_cause.h"
#include "core/check/http/url_parts.h"
#include "core/check/http/user_agent.h"
#include "core/check/link_item.h"
#include "core/check/probe/page_check.h"

#include <ctime>

namespace bvlc {

namespace {

ProbeResult ruleless(const Hoster& hoster, std::int32_t status, const std::string& evidence) {
    ProbeResult result;
    result.status = status;
    result.decidedVerdict = LinkVerdict::UnknownStatus;
    result.reason = "page-not-recognised";
    result.evidence = hosterEvidence(hoster, evidence);
    result.hoster = hoster.name;
    return result;
}

} // namespace

ApiBatchProbe::ApiBatchProbe(std::vector<std::string> links, Clock::time_point deadline,
                             const ProbeContext& context)
    : m_links(std::move(links)), m_deadline(deadline), m_context(context), m_easy(curl_easy_init()),
      m_reported(m_links.size(), false) {
    m_transfer.easy = m_easy.get();
}

ApiBatchProbe::Next ApiBatchProbe::begin(Clock::time_point now) {
    if (!m_easy || m_links.empty())
        return giveUp(FailureCause::Other);
    m_rules = m_context.hosterRules();
    m_hoster = m_rules->findForLink(m_links.front());
    if (m_hoster == nullptr || m_hoster->request != RequestKind::Api)
        return giveUp(FailureCause::InvalidLink);
    for (std::size_t position = 0; position < m_links.size(); ++position) {
        std::optional<std::string> id = apiLinkId(*m_hoster, m_links[position]);
        if (!id || m_rules->findForLink(m_links[position]) != m_hoster) {
            report(position, linkWithoutId(*m_hoster));
            continue;
        }
        if (m_asked.size() == m_hoster->api.maxBatch) {
            report(position,
                   ruleless(*m_hoster, link_status::NoResponse, "more links than one API call takes"));
            continue;
        }
        m_asked.push_back(position);
        m_ids.push_back(std::move(*id));
    }
    if (m_asked.empty())
        return Next::Done;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - now);
    if (left <= std::chrono::milliseconds::zero())
        return giveUp(FailureCause::TimedOut);
    if (!planCall())
        return giveUp(FailureCause::InvalidLink);
    if (!prepareTransfer(m_transfer, left, m_context.transfer()))
        return giveUp(FailureCause::Other);
    return Next::Transfer;
}

bool ApiBatchProbe::planCall() {
    const ApiRequest request = apiRequest(*m_hoster, m_ids, linkOrigin(m_links[m_asked.front()]));
    TransferPlan& plan = m_transfer.plan;
    plan.url = makeRequestUrl(request.url);
    plan.agent = getUserAgent();
    planBodyRead(plan, m_hoster->maxBytes);
    // An API's own redirects are followed by libcurl: the address is the rule file's, not a link's.
    plan.stopAtRedirect = false;
    plan.refuseLocalNetwork = m_context.transfer().privateAddresses == PrivateAddressRule::RefuseAll;
    if (m_hoster->api.post) {
        plan.post = true;
        plan.postBody = request.body;
        if (!appendToList(m_headers, "Content-Type: " + m_hoster->api.contentType))
            return false;
        plan.headers = m_headers.get();
    }
    return !plan.url.empty();
}

ApiBatchProbe::Next ApiBatchProbe::finished(CURLcode code, Clock::time_point /*now*/) {
    completeTransfer(m_transfer, code);
    judgeAnswer();
    return Next::Done;
}

void ApiBatchProbe::judgeAnswer() {
    TransferResult& answer = m_transfer.result;
    const Hoster& hoster = *m_hoster;
    if (answer.refusedLocalNetwork) {
        ProbeResult blocked;
        blocked.status = link_status::NoResponse;
        blocked.decidedVerdict = LinkVerdict::Blocked;
        blocked.reason = "private-address";
        blocked.evidence = displayText(hoster.name + " API: " + answer.primaryAddress, MaxEvidenceBytes);
        blocked.hoster = hoster.name;
        reportEach(blocked);
        return;
    }
    const std::int32_t status = statusOfTransfer(answer);
    const bool hasRetryAfter = retryAfterDelay(answer.rawHeaders, std::time(nullptr)).has_value();
    ProbeResult call;
    call.status = status;
    call.cause = causeOfTransfer(answer);
    call.retry = retryHintOfTransfer(answer, status, hasRetryAfter);
    call.hoster = hoster.name;
    if (status < 100) {
        call.evidence = displayText(hoster.name + ": the API call failed", MaxEvidenceBytes);
        reportEach(call);
        return;
    }
    if (auto blocked = botWallResult(status, answer, &hoster)) {
        reportEach(*blocked);
        return;
    }
    if (call.retry == RetryHint::Throttled) {
        // The run decides whether to wait; it reads the Retry-After from the header text.
        call.cause = FailureCause::RateLimited;
        if (!answer.headersTooLong)
            call.header = answer.rawHeaders;
        reportEach(call);
        return;
    }
    const std::string_view body = bodyOf(answer);
    const bool success = status >= 200 && status < 300;
    // A failed call's body is about the call, not about an id: the rules read it whole.
    const ApiAnswerParts split =
        success ? splitApiAnswer(hoster.api, body, m_ids)
                : ApiAnswerParts{std::vector<std::optional<std::string>>(m_ids.size(), std::string(body)),
                                 std::nullopt};
    if (split.failure) {
        reportEach(ruleless(hoster, status, "API answer unreadable: " + *split.failure));
        return;
    }
    for (std::size_t i = 0; i < m_asked.size(); ++i) {
        if (!split.parts[i]) {
            report(m_asked[i], ruleless(hoster, status, "the API answer does not name id " + m_ids[i]));
            continue;
        }
        RuleVerdict verdict =
            evaluateHoster(hoster, PageAnswer{status, answer.finalUrl, answer.rawHeaders, *split.parts[i]});
        ProbeResult found = call;
        found.decidedVerdict = verdict.verdict;
        found.reason = std::move(verdict.reason);
        found.evidence = std::move(verdict.evidence);
        found.fileName = std::move(verdict.fileName);
        found.fileSize = verdict.fileSize.value_or(0);
        report(m_asked[i], std::move(found));
    }
}

ApiBatchProbe::Next ApiBatchProbe::giveUp(FailureCause cause) {
    for (std::size_t position = 0; position < m_links.size(); ++position) {
        if (m_reported[position])
            continue;
        ProbeResult result;
        result.status = link_status::NoResponse;
        result.cause = cause;
        if (m_hoster != nullptr)
            result.hoster = m_hoster->name;
        report(position, std::move(result));
    }
    return Next::Done;
}

void ApiBatchProbe::reportEach(const ProbeResult& result) {
    for (const std::size_t position : m_asked)
        report(position, result);
}

void ApiBatchProbe::report(std::size_t position, ProbeResult result) {
    m_reported[position] = true;
    m_findings.emplace_back(position, std::move(result));
}

} // namespace bvlc
