#include "core/check/link_probe.h"

#include "core/check/inet.h"
#include "core/check/link_item.h"
#include "core/check/mega_probe.h"
#include "core/check/post_headers.h"
#include "core/check/retry_after.h"
#include "core/check/retry_policy.h"
#include "core/check/transfer_cause.h"
#include "core/check/url_parts.h"
#include "core/check/user_agent.h"

#include <algorithm>
#include <ctime>

namespace bvlc {

namespace {

constexpr long kPostChunkSize = 32768;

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
    const std::int32_t noAnswer = request_.Mega ? link_status::Unchecked : link_status::NoHandle;
    if (!easy_)
        return Conclude(Failure(noAnswer, TFailureCause::Other));
    if (!PlanFirstRequest())
        return Conclude(Failure(request_.Mega ? link_status::Unchecked : link_status::NoUsableHost,
                                TFailureCause::InvalidLink));
    return StartRequest(now);
}

bool TLinkProbe::PlanFirstRequest() {
    TransferPlan& plan = transfer_.plan;
    if (!request_.Mega) {
        plan.url = MakeRequestUrl(request_.Link);
        plan.agent = GetUserAgent();
        plan.bodyMode = request_.UseHead ? BodyMode::None : BodyMode::HeadersOnly;
        return !plan.url.empty();
    }
    plan.url = MakeRequestUrl(context_.Mega().apiUrl);
    if (plan.url.empty() || !BuildPostHeaders(postHeaders_, plan.url))
        return false;
    plan.headers = postHeaders_.get();
    plan.post = true;
    plan.postBody = MegaRequestBody(MegaFileId(request_.Link));
    plan.bodyMode = BodyMode::Collect;
    plan.bodyLimit = kMaxPostAnswerSize;
    plan.chunkSize = kPostChunkSize;
    return true;
}

TLinkProbe::Next TLinkProbe::StartRequest(Clock::time_point now) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(request_.Deadline - now);
    if (left <= std::chrono::milliseconds::zero())
        return GiveUp(TFailureCause::TimedOut);
    if (!PrepareTransfer(transfer_, left, context_.Transfer()))
        return Conclude(
            Failure(request_.Mega ? link_status::Unchecked : link_status::NoHandle, TFailureCause::Other));
    return Next::Transfer;
}

TLinkProbe::Next TLinkProbe::Finished(CURLcode code, Clock::time_point now) {
    CompleteTransfer(transfer_, code);
    return request_.Mega ? AfterMegaAnswer() : AfterHttpAnswer(now);
}

TLinkProbe::Next TLinkProbe::Resume(Clock::time_point now) {
    return StartRequest(now);
}

TLinkProbe::Next TLinkProbe::GiveUp(TFailureCause cause) {
    return Conclude(Failure(request_.Mega ? link_status::Unchecked : link_status::NoResponse, cause));
}

TLinkProbe::Next TLinkProbe::AfterHttpAnswer(Clock::time_point now) {
    TransferResult& answer = transfer_.result;
    if (transfer_.plan.bodyMode == BodyMode::None && RefusesHead(answer)) {
        transfer_.plan.bodyMode = BodyMode::HeadersOnly;
        return StartRequest(now);
    }
    const std::int32_t status = StatusOfTransfer(answer);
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
            found.Header = std::move(answer.rawHeaders);
    }
    return Conclude(std::move(found));
}

TLinkProbe::Next TLinkProbe::AfterMegaAnswer() {
    const TransferResult& answer = transfer_.result;
    if (answer.code != CURLE_OK) {
        TProbeResult failed = Failure(link_status::Unchecked, CauseOfTransfer(answer));
        failed.Retry = retryHintOfTransfer(answer, 0, false);
        return Conclude(std::move(failed));
    }
    const std::string text(answer.body.begin(), answer.body.end());
    const std::int32_t verdict = MegaResultOfAnswer(text, context_.Mega().downloadDomain);
    return Conclude(
        Failure(verdict, verdict == link_status::Unchecked ? TFailureCause::BadAnswer : TFailureCause::None));
}

TLinkProbe::Next TLinkProbe::Conclude(TProbeResult result) {
    result_ = std::move(result);
    return Next::Done;
}

} // namespace bvlc
