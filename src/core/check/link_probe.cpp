#include "core/check/link_probe.h"

#include "core/check/inet.h"
#include "core/check/link_item.h"
#include "core/check/retry_after.h"
#include "core/check/transfer_cause.h"
#include "core/check/url_parts.h"
#include "core/check/user_agent.h"

#include <algorithm>
#include <ctime>

namespace bvlc {

namespace {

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
    if (!PlanFirstRequest())
        return Conclude(Failure(link_status::NoUsableHost, TFailureCause::InvalidLink));
    return StartRequest(now);
}

bool TLinkProbe::PlanFirstRequest() {
    TransferPlan& plan = transfer_.plan;
    plan.url = MakeRequestUrl(request_.Link);
    plan.agent = GetUserAgent();
    plan.bodyMode = request_.UseHead ? BodyMode::None : BodyMode::HeadersOnly;
    return !plan.url.empty();
}

TLinkProbe::Next TLinkProbe::StartRequest(Clock::time_point now) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request_.Deadline - now);
    if (left <= std::chrono::milliseconds::zero())
        return GiveUp(TFailureCause::TimedOut);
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
    if (transfer_.plan.bodyMode == BodyMode::None && RefusesHead(answer)) {
        transfer_.plan.bodyMode = BodyMode::HeadersOnly;
        return StartRequest(now);
    }
    const std::int32_t status = StatusOfTransfer(answer);
    const auto retryAfter = RetryAfterDelay(answer.rawHeaders, std::time(nullptr));
    if (status == 429 || (status == 503 && retryAfter)) {
        if (!askedAgain_ && retryAfter && now + *retryAfter < request_.Deadline) {
            askedAgain_ = true;
            wakeAt_ = now + *retryAfter;
            return Next::Wait;
        }
        return Conclude(Failure(status, TFailureCause::RateLimited));
    }
    TProbeResult found = Failure(status, CauseOfTransfer(answer));
    if (status == 200) {
        found.FileSize = std::max<std::int64_t>(answer.contentLength, 0);
        if (!answer.headersTooLong)
            found.Header = std::move(answer.rawHeaders);
    }
    return Conclude(std::move(found));
}

TLinkProbe::Next TLinkProbe::Conclude(TProbeResult result) {
    result_ = std::move(result);
    return Next::Done;
}

} // namespace bvlc
