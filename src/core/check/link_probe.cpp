#include "core/check/link_probe.h"

#include "core/check/inet.h"
#include "core/check/link_item.h"
#include "core/check/page_check.h"
#include "core/check/retry_after.h"
#include "core/check/retry_policy.h"
#include "core/check/transfer_cause.h"
#include "core/check/url_parts.h"
#include "core/check/user_agent.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace bvlc {

namespace {

// As many as libcurl followed when it followed them itself.
constexpr int kMaxRedirects = 10;

// A server that refuses HEAD says nothing about whether the link is dead.
bool RefusesHead(const TransferResult& result) {
    return result.code == CURLE_OK && (result.status == 405 || result.status == 501);
}

TProbeResult Failure(std::int32_t status, TFailureCause cause) {
    TProbeResult result;
    result.Status = status;
    result.Cause = cause;
    return result;
}

} // namespace

TLinkProbe::TLinkProbe(TProbeRequest request, const TProbeContext& context)
    : request_(std::move(request)), context_(context), easy_(curl_easy_init()) {
    transfer_.easy = easy_.get();
}

TLinkProbe::Next TLinkProbe::Begin(Clock::time_point now) {
    if (!easy_)
        return Conclude(Failure(link_status::NoHandle, TFailureCause::Other));
    rules_ = context_.HosterRules();
    hoster_ = rules_->findForLink(request_.Link);
    if (hoster_ && !hosterRequestUrl(*hoster_, request_.Link))
        return Conclude(linkWithoutId(*hoster_));
    if (!PlanFirstRequest())
        return Conclude(Failure(link_status::NoUsableHost, TFailureCause::InvalidLink));
    return StartRequest(now);
}

bool TLinkProbe::PlanFirstRequest() {
    TransferPlan& plan = transfer_.plan;
    plan.url = MakeRequestUrl(request_.Link);
    plan.agent = GetUserAgent();
    plan.bodyMode = request_.UseHead ? BodyMode::None : BodyMode::HeadersOnly;
    plan.stopAtRedirect = true;
    if (hoster_ && hoster_->request != RequestKind::Head) {
        plan.url = MakeRequestUrl(*hosterRequestUrl(*hoster_, request_.Link));
        if (hoster_->request == RequestKind::Page)
            planPageRead(plan, hoster_->maxBytes);
        else
            planBodyRead(plan, hoster_->maxBytes);
    }
    return !plan.url.empty();
}

TLinkProbe::Next TLinkProbe::StartRequest(Clock::time_point now) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request_.Deadline - now);
    if (left <= std::chrono::milliseconds::zero())
        return GiveUp(TFailureCause::TimedOut);
    const PrivateAddressRule rule = context_.Transfer().privateAddresses;
    transfer_.plan.refuseLocalNetwork =
        !request_.Mega && (rule == PrivateAddressRule::RefuseAll ||
                           (rule == PrivateAddressRule::RefuseAfterPublic && sawPublicAddress_));
    if (!PrepareTransfer(transfer_, left, context_.Transfer()))
        return Conclude(Failure(link_status::NoHandle, TFailureCause::Other));
    return Next::Transfer;
}

TLinkProbe::Next TLinkProbe::Finished(CURLcode code, Clock::time_point now) {
    CompleteTransfer(transfer_, code);
    return AfterHttpAnswer(now);
}

TLinkProbe::Next TLinkProbe::Resume(Clock::time_point now) {
    return StartRequest(now);
}

TLinkProbe::Next TLinkProbe::GiveUp(TFailureCause cause) {
    return Conclude(Failure(link_status::NoResponse, cause));
}

TLinkProbe::Next TLinkProbe::AfterHttpAnswer(Clock::time_point now) {
    TransferResult& answer = transfer_.result;
    if (answer.refusedLocalNetwork)
        return RefuseLocalNetwork();
    if (!answer.primaryAddress.empty() && !isLocalNetworkAddress(answer.primaryAddress))
        sawPublicAddress_ = true;
    if (transfer_.plan.bodyMode == BodyMode::None && RefusesHead(answer)) {
        transfer_.plan.bodyMode = BodyMode::HeadersOnly;
        return StartRequest(now);
    }
    const bool redirected = answer.status >= 300 && answer.status < 400 && !answer.location.empty() &&
                            (answer.stoppedOnPurpose || answer.code == CURLE_OK);
    if (redirected) {
        if (const auto next = FollowRedirect(now))
            return *next;
    }
    const std::int32_t status = StatusOfTransfer(answer);
    if (refusedRange(transfer_.plan, status)) {
        transfer_.plan.rangeBytes = 0; // once: the next answer stands as it is
        return StartRequest(now);
    }
    if (auto blocked = botWallResult(status, answer, hoster_))
        return Conclude(std::move(*blocked));
    const bool hasRetryAfter = RetryAfterDelay(answer.rawHeaders, std::time(nullptr)).has_value();
    const RetryHint hint = retryHintOfTransfer(answer, status, hasRetryAfter);
    if (hint == RetryHint::Throttled) {
        // The run decides whether to wait; it reads the Retry-After from the header text.
        TProbeResult limited = Failure(status, TFailureCause::RateLimited);
        limited.Retry = hint;
        if (!answer.headersTooLong)
            limited.Header = std::move(answer.rawHeaders);
        return Conclude(std::move(limited));
    }
    TProbeResult found = Failure(status, CauseOfTransfer(answer));
    found.Retry = hint;
    if (status == 200) {
        found.FileSize = std::max<std::int64_t>(answer.contentLength, 0);
        if (!answer.headersTooLong)
            found.Header = answer.rawHeaders;
    }
    return Judge(std::move(found), now);
}

TLinkProbe::Next TLinkProbe::Judge(TProbeResult found, Clock::time_point now) {
    const TransferResult& answer = transfer_.result;
    if (beforePageRead_)
        return Conclude(withSuspectVerdict(*std::exchange(beforePageRead_, std::nullopt), answer));
    found = withFileFacts(std::move(found), request_.Link, answer);
    if (hoster_)
        return Conclude(withHosterVerdict(std::move(found), *hoster_, answer));
    if (wantsSuspectCheck(request_.Link, answer)) {
        beforePageRead_ = std::move(found);
        planPageRead(transfer_.plan, SuspectPageBytes);
        return StartRequest(now);
    }
    return Conclude(std::move(found));
}

std::optional<TLinkProbe::Next> TLinkProbe::FollowRedirect(Clock::time_point now) {
    TransferResult& answer = transfer_.result;
    const std::string target = RedirectTarget(transfer_.plan.url, answer.location);
    // The same values libcurl gave when it refused to follow: the redirect's status stands.
    answer.stoppedOnPurpose = false;
    if (redirects_ >= kMaxRedirects) {
        answer.code = CURLE_TOO_MANY_REDIRECTS;
        return std::nullopt;
    }
    if (target.empty()) {
        answer.code = CURLE_UNSUPPORTED_PROTOCOL;
        return std::nullopt;
    }
    ++redirects_;
    transfer_.plan.url = target;
    return StartRequest(now);
}

// The request was not sent: the address lies in the local network and the rule refuses it there.
TLinkProbe::Next TLinkProbe::RefuseLocalNetwork() {
    TProbeResult blocked = Failure(link_status::NoResponse, TFailureCause::None);
    blocked.DecidedVerdict = TLinkVerdict::Blocked;
    blocked.Reason = "private-address";
    blocked.Evidence = transfer_.result.primaryAddress + " (" + transfer_.plan.url + ")";
    if (redirects_ > 0)
        blocked.Evidence = "redirect to " + blocked.Evidence;
    return Conclude(std::move(blocked));
}

TLinkProbe::Next TLinkProbe::Conclude(TProbeResult result) {
    result_ = std::move(result);
    return Next::Done;
}

} // namespace bvlc
