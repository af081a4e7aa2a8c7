#include "core/check/probe/inet.h"

#include "core/check/http/curl_transfer.h"
#include "core/check/http/post_headers.h"
#include "core/check/http/transfer_cause.h"
#include "core/check/http/url_parts.h"
#include "core/check/http/user_agent.h"
#include "core/check/probe/api_batch_probe.h"
#include "core/check/probe/blocking_transfer.h"
#include "core/check/probe/link_probe.h"
#include "core/check/probe/probe_context.h"

#include <mutex>

namespace bvlc {

namespace {

constexpr long PostChunkSize = 32768;
constexpr long DownloadChunkSize = 65536;

RequestOptions withTimeout(std::chrono::milliseconds timeout) {
    RequestOptions options;
    options.timeout = timeout;
    return options;
}

// Runs one transfer of the plan to its end, or until the stop request.
TransferResult runSingleTransfer(CURL* easy, TransferPlan plan, const RequestOptions& options) {
    const ProbeContext context(networkSettingsFor(options));
    TransferState state;
    state.easy = easy;
    state.plan = std::move(plan);
    prepareTransfer(state, options.timeout, context.transfer());
    completeTransfer(state, performUntilStopped(easy, options.stop));
    return std::move(state.result);
}

} // namespace

NetworkSettings networkSettingsFor(const RequestOptions& options) {
    NetworkSettings settings = networkSettingsFromEnvironment();
    settings.resolve = options.resolve;
    if (!options.caFile.empty())
        settings.caFile = options.caFile;
    if (options.proxy)
        settings.proxy = options.proxy;
    return settings;
}

void initNetwork() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ProbeResult inetProbe(std::string_view link, const RequestOptions& options, bool useHead) {
    initNetwork();
    ProbeContext context(networkSettingsFor(options));
    const Hoster* hoster = context.hosterRules()->findForLink(link);
    if (hoster != nullptr && hoster->request == RequestKind::Api) {
        ApiBatchProbe probe({std::string(link)}, ApiBatchProbe::Clock::now() + options.timeout, context);
        std::vector<ProbeResult> results = runBatchProbeUntilStopped(probe, options.stop);
        return results.empty() ? ProbeResult{} : std::move(results.front());
    }
    ProbeRequest request{std::string(link), false, useHead, LinkProbe::Clock::now() + options.timeout};
    LinkProbe probe(std::move(request), context);
    return runProbeUntilStopped(probe, options.stop);
}

std::string inetPost(std::string_view url, std::string_view body, std::chrono::milliseconds timeout) {
    return inetPost(url, body, withTimeout(timeout));
}

std::string inetPost(std::string_view url, std::string_view body, const RequestOptions& options) {
    initNetwork();
    TransferPlan plan;
    plan.url = makeRequestUrl(url);
    CurlList headers;
    const CurlEasy easy(curl_easy_init());
    if (plan.url.empty() || !easy || !buildPostHeaders(headers, plan.url)) {
        return {};
    }
    plan.headers = headers.get();
    plan.post = true;
    plan.postBody = std::string(body);
    plan.bodyMode = BodyMode::Collect;
    plan.bodyLimit = MaxPostAnswerSize;
    plan.chunkSize = PostChunkSize;

    const TransferResult result = runSingleTransfer(easy.get(), std::move(plan), options);
    if (result.code != CURLE_OK) {
        return {};
    }
    return std::string(result.body.begin(), result.body.end());
}

Download inetDownload(std::string_view url, const RequestOptions& options) {
    initNetwork();
    Download download;
    TransferPlan plan;
    plan.url = makeRequestUrl(url);
    if (plan.url.empty()) {
        download.status = link_status::NoUsableHost;
        download.cause = FailureCause::InvalidLink;
        return download;
    }
    const CurlEasy easy(curl_easy_init());
    if (!easy) {
        download.status = link_status::NoHandle;
        download.cause = FailureCause::Other;
        return download;
    }
    plan.agent = std::string(ProductName);
    plan.bodyMode = BodyMode::Collect;
    plan.collectOnlyStatus200 = true;
    plan.bodyLimit = MaxDownloadSize;
    plan.chunkSize = DownloadChunkSize;

    TransferResult result = runSingleTransfer(easy.get(), std::move(plan), options);
    download.cause = causeOfTransfer(result);
    const bool bodyStarted = result.status == 200 && !result.stoppedOnPurpose;
    if (bodyStarted) {
        download.status = result.code == CURLE_OK ? link_status::Downloaded : link_status::ReadFailed;
    } else {
        download.status = statusOfTransfer(result);
    }
    download.bytes = std::move(result.body);
    return download;
}

} // namespace bvlc
