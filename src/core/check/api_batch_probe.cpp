#include "core/check/api_batch_probe.h"

#include "core/check/api_call.h"
#include "core/check/hoster_evaluation.h"
#include "core/check/link_item.h"
#include "core/check/page_check.h"
#include "core/check/page_text.h"
#include "core/check/retry_after.h"
#include "core/check/retry_policy.h"
#include "core/check/transfer_cause.h"
#include "core/check/url_parts.h"
#include "core/check/user_agent.h"

#include <ctime>

namespace bvlc {

namespace {

TProbeResult ruleless(const Hoster& hoster, std::int32_t status, std::string evidence) {
    TProbeResult result;
    result.Status = status;
    result.DecidedVerdict = TLinkVerdict::UnknownStatus;
    result.Reason = "page-not-recognised";
    result.Evidence = displayText(hoster.name + ": " + evidence, MaxEvidenceBytes);
    result.Hoster = hoster.name;
    return result;
}

} // namespace

ApiBatchProbe::ApiBatchProbe(std::vector<std::string> links, Clock::time_point deadline,
                             const TProbeContext& context)
    : m_links(std::move(links)), m_deadline(deadline), m_context(context), m_easy(curl_easy_init()),
      m_reported(m_links.size(), false) {
    m_transfer.easy = m_easy.get();
}

ApiBatchProbe::Next ApiBatchProbe::begin(Clock::time_point now) {
    if (!m_easy || m_links.empty())
        return giveUp(TFailureCause::Other);
    m_rules = m_context.HosterRules();
    m_hoster = m_rules->findForLink(m_links.front());
    if (m_hoster == nullptr || m_hoster->request != RequestKind::Api)
        return giveUp(TFailureCause::InvalidLink);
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
        return giveUp(TFailureCause::TimedOut);
    if (!planCall())
        return giveUp(TFailureCause::InvalidLink);
    if (!PrepareTransfer(m_transfer, left, m_context.Transfer()))
        return giveUp(TFailureCause::Other);
    return Next::Transfer;
}

bool ApiBatchProbe::planCall() {
    const ApiRequest request = apiRequest(*m_hoster, m_ids);
    TransferPlan& plan = m_transfer.plan;
    plan.url = MakeRequestUrl(request.url);
    plan.agent = GetUserAgent();
    planBodyRead(plan, m_hoster->maxBytes);
    // An API's own redirects are followed by libcurl: the address is the rule file's, not a link's.
    plan.stopAtRedirect = false;
    plan.refuseLocalNetwork = m_context.Transfer().privateAddresses == PrivateAddressRule::RefuseAll;
    if (m_hoster->api.post) {
        plan.post = true;
        plan.postBody = request.body;
        if (!AppendToList(m_headers, "Content-Type: " + m_hoster->api.contentType))
            return false;
        plan.headers = m_headers.get();
    }
    return !plan.url.empty();
}

ApiBatchProbe::Next ApiBatchProbe::finished(CURLcode code, Clock::time_point /*now*/) {
    CompleteTransfer(m_transfer, code);
    judgeAnswer();
    return Next::Done;
}

void ApiBatchProbe::judgeAnswer() {
    TransferResult& answer = m_transfer.result;
    const Hoster& hoster = *m_hoster;
    if (answer.refusedLocalNetwork) {
        TProbeResult blocked;
        blocked.Status = link_status::NoResponse;
        blocked.DecidedVerdict = TLinkVerdict::Blocked;
        blocked.Reason = "private-address";
        blocked.Evidence = displayText(hoster.name + " API: " + answer.primaryAddress, MaxEvidenceBytes);
        blocked.Hoster = hoster.name;
        reportEach(blocked);
        return;
    }
    const std::int32_t status = StatusOfTransfer(answer);
    const bool hasRetryAfter = RetryAfterDelay(answer.rawHeaders, std::time(nullptr)).has_value();
    TProbeResult call;
    call.Status = status;
    call.Cause = CauseOfTransfer(answer);
    call.Retry = retryHintOfTransfer(answer, status, hasRetryAfter);
    call.Hoster = hoster.name;
    if (status < 100) {
        call.Evidence = displayText(hoster.name + ": the API call failed", MaxEvidenceBytes);
        reportEach(call);
        return;
    }
    if (auto blocked = botWallResult(status, answer, &hoster)) {
        reportEach(*blocked);
        return;
    }
    if (call.Retry == RetryHint::Throttled) {
        // The run decides whether to wait; it reads the Retry-After from the header text.
        call.Cause = TFailureCause::RateLimited;
        if (!answer.headersTooLong)
            call.Header = answer.rawHeaders;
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
        TProbeResult found = call;
        found.DecidedVerdict = verdict.verdict;
        found.Reason = std::move(verdict.reason);
        found.Evidence = std::move(verdict.evidence);
        found.FileName = std::move(verdict.fileName);
        found.FileSize = verdict.fileSize.value_or(0);
        report(m_asked[i], std::move(found));
    }
}

ApiBatchProbe::Next ApiBatchProbe::giveUp(TFailureCause cause) {
    for (std::size_t position = 0; position < m_links.size(); ++position) {
        if (m_reported[position])
            continue;
        TProbeResult result;
        result.Status = link_status::NoResponse;
        result.Cause = cause;
        if (m_hoster != nullptr)
            result.Hoster = m_hoster->name;
        report(position, std::move(result));
    }
    return Next::Done;
}

void ApiBatchProbe::reportEach(const TProbeResult& result) {
    for (const std::size_t position : m_asked)
        report(position, result);
}

void ApiBatchProbe::report(std::size_t position, TProbeResult result) {
    m_reported[position] = true;
    m_findings.emplace_back(position, std::move(result));
}

} // namespace bvlc
