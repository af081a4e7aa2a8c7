#include "core/check/mega/mega_batch_probe.h"

#include "core/check/http/post_headers.h"
#include "core/check/http/retry_after.h"
#include "core/check/http/retry_policy.h"
#include "core/check/http/transfer_cause.h"
#include "core/check/http/url_parts.h"
#include "core/check/link_item.h"
#include "core/check/mega/mega_batch.h"
#include "core/check/mega/mega_folder.h"

#include <ctime>

namespace bvlc {

namespace {

constexpr long PostChunkSize = 32768;

} // namespace

MegaBatchProbe::MegaBatchProbe(std::vector<std::string> links, Clock::time_point deadline,
                               const ProbeContext& context)
    : m_deadline(deadline), m_context(context), m_easy(curl_easy_init()), m_reported(links.size(), false) {
    m_transfer.easy = m_easy.get();
    m_links.reserve(links.size());
    Call files;
    for (std::size_t position = 0; position < links.size(); ++position) {
        m_links.push_back(parseMegaLink(links[position]));
        if (m_links.back().kind == MegaLinkKind::File) {
            files.positions.push_back(position);
        } else {
            m_calls.push_back(Call{{position}, true, false});
        }
    }
    if (!files.positions.empty())
        m_calls.push_front(std::move(files));
}

MegaBatchProbe::Next MegaBatchProbe::begin(Clock::time_point now) {
    if (!m_easy)
        return giveUp(FailureCause::Other);
    return startCall(now);
}

MegaBatchProbe::Next MegaBatchProbe::startCall(Clock::time_point now) {
    if (m_calls.empty())
        return Next::Done;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - now);
    if (left <= std::chrono::milliseconds::zero())
        return giveUp(FailureCause::TimedOut);
    const Call& call = m_calls.front();
    TransferPlan& plan = m_transfer.plan;
    const std::string apiUrl = makeRequestUrl(m_context.mega().apiUrl);
    plan.url = call.folder ? megaFolderUrl(apiUrl, m_links[call.positions.front()].id) : apiUrl;
    m_postHeaders.reset();
    if (apiUrl.empty() || !buildPostHeaders(m_postHeaders, plan.url))
        return giveUp(FailureCause::InvalidLink);
    plan.headers = m_postHeaders.get();
    plan.post = true;
    if (call.folder) {
        plan.postBody = megaFolderBody();
    } else {
        std::vector<std::string> ids;
        ids.reserve(call.positions.size());
        for (const std::size_t position : call.positions)
            ids.push_back(m_links[position].id);
        plan.postBody = megaBatchBody(ids);
    }
    plan.bodyMode = BodyMode::Collect;
    plan.bodyLimit = call.folder ? MaxMegaFolderAnswerSize : MaxMegaBatchAnswerSize;
    plan.chunkSize = PostChunkSize;
    // The API's address may come from BVLC_MEGA_API_URL: a refusal of the local network covers it.
    plan.refuseLocalNetwork = m_context.transfer().privateAddresses == PrivateAddressRule::RefuseAll;
    if (!prepareTransfer(m_transfer, left, m_context.transfer()))
        return giveUp(FailureCause::Other);
    return Next::Transfer;
}

MegaBatchProbe::Next MegaBatchProbe::finished(CURLcode code, Clock::time_point now) {
    completeTransfer(m_transfer, code);
    const Call call = std::move(m_calls.front());
    m_calls.pop_front();
    const TransferResult& answer = m_transfer.result;
    if (answer.refusedLocalNetwork) {
        refuseCall(call);
    } else if (answer.code != CURLE_OK) {
        failCall(call, causeOfTransfer(answer), std::nullopt, "MEGA API: no answer");
    } else if (answer.status != 200) {
        failCall(call, answer.status == 429 ? FailureCause::RateLimited : FailureCause::BadAnswer,
                 answer.status == 429 ? std::optional<std::int64_t>(-4) : std::nullopt,
                 "MEGA API: HTTP " + std::to_string(answer.status));
    } else if (call.folder) {
        return judgeFolderCall(call, now);
    } else {
        judgeFileCall(call);
    }
    m_transfer.result = {};
    return startCall(now);
}

void MegaBatchProbe::judgeFileCall(const Call& call) {
    const std::string_view text(reinterpret_cast<const char*>(m_transfer.result.body.data()),
                                m_transfer.result.body.size());
    const MegaBatchAnswer split =
        splitMegaBatchAnswer(text, call.positions.size(), m_context.mega().downloadDomain);
    if (split.failure) {
        failCall(call, FailureCause::BadAnswer, split.requestError, "MEGA API: " + *split.failure);
        return;
    }
    for (std::size_t i = 0; i < call.positions.size(); ++i)
        report(call.positions[i], megaFileResult(split.files[i], m_links[call.positions[i]]));
}

MegaBatchProbe::Next MegaBatchProbe::judgeFolderCall(const Call& call, Clock::time_point now) {
    const std::size_t position = call.positions.front();
    const bool readHere = m_transfer.result.body.size() <= MegaFolderInlineAnswerSize;
    auto read = [link = m_links[position],
                 body = std::move(m_transfer.result.body)](const std::stop_token& stop) {
        const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        return megaFolderResult(text, link, stop);
    };
    m_transfer.result = {};
    if (readHere) {
        report(position, read({}));
        return startCall(now);
    }
    m_working = position;
    m_work = Work{std::move(read), m_deadline};
    return Next::Work;
}

MegaBatchProbe::Next MegaBatchProbe::workDone(ProbeResult result, Clock::time_point now) {
    if (!m_working)
        return startCall(now);
    report(*std::exchange(m_working, std::nullopt), std::move(result));
    return startCall(now);
}

void MegaBatchProbe::refuseCall(const Call& call) {
    for (const std::size_t position : call.positions) {
        ProbeResult blocked;
        blocked.status = link_status::NoResponse;
        blocked.decidedVerdict = LinkVerdict::Blocked;
        blocked.reason = "private-address";
        blocked.evidence = "MEGA API: " + m_transfer.result.primaryAddress + " (" + m_transfer.plan.url + ")";
        report(position, std::move(blocked));
    }
}

void MegaBatchProbe::failCall(const Call& call, FailureCause cause, std::optional<std::int64_t> requestError,
                              const std::string& why) {
    if (call.positions.size() > 1 && !call.retry) {
        const auto middle = call.positions.begin() + static_cast<std::ptrdiff_t>(call.positions.size() / 2);
        m_calls.push_front(Call{{middle, call.positions.end()}, false, true});
        m_calls.push_front(Call{{call.positions.begin(), middle}, false, true});
        return;
    }
    // Whether the run may ask again: what the transfer's end says (a reset, a 502, an HTTP 429
    // with its Retry-After), unless the API's own error number said it already.
    const TransferResult& answer = m_transfer.result;
    const bool hasRetryAfter = retryAfterDelay(answer.rawHeaders, std::time(nullptr)).has_value();
    const RetryHint transferHint =
        retryHintOfTransfer(answer, static_cast<std::int32_t>(answer.status), hasRetryAfter);
    for (const std::size_t position : call.positions) {
        ProbeResult result = megaBatchFailureResult(cause, requestError, why);
        if (result.retry == RetryHint::None)
            result.retry = transferHint;
        if (result.retry == RetryHint::Throttled && !answer.headersTooLong)
            result.header = answer.rawHeaders;
        report(position, std::move(result));
    }
}

MegaBatchProbe::Next MegaBatchProbe::giveUp(FailureCause cause) {
    m_calls.clear();
    m_work = {};
    if (const auto working = std::exchange(m_working, std::nullopt))
        report(*working, megaBatchFailureResult(
                             cause, std::nullopt,
                             cause == FailureCause::TimedOut
                                 ? "MEGA API: reading the folder listing took longer than the time-out"
                                 : "MEGA API: the folder listing was not read to its end"));
    for (std::size_t position = 0; position < m_links.size(); ++position)
        if (!m_reported[position])
            report(position, megaBatchFailureResult(cause, std::nullopt, "MEGA API: no answer"));
    return Next::Done;
}

void MegaBatchProbe::report(std::size_t position, ProbeResult result) {
    m_reported[position] = true;
    m_findings.emplace_back(position, std::move(result));
}

} // namespace bvlc
