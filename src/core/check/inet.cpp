#include "core/check/inet.h"

#include "core/check/api_batch_probe.h"
#include "core/check/blocking_transfer.h"
#include "core/check/curl_transfer.h"
#include "core/check/link_probe.h"
#include "core/check/post_headers.h"
#include "core/check/probe_context.h"
#include "core/check/transfer_cause.h"
#include "core/check/url_parts.h"
#include "core/check/user_agent.h"

#include <mutex>

namespace bvlc {

namespace {

constexpr long kPostChunkSize = 32768;
constexpr long kDownloadChunkSize = 65536;

RequestOptions WithTimeout(std::chrono::milliseconds timeout) {
    RequestOptions options;
    options.timeout = timeout;
    return options;
}

// Runs one transfer of the plan to its end, or until the stop request.
TransferResult RunSingleTransfer(CURL* easy, TransferPlan plan, const RequestOptions& options) {
    const TProbeContext context(NetworkSettingsFor(options));
    TransferState state;
    state.easy = easy;
    state.plan = std::move(plan);
    PrepareTransfer(state, options.timeout, context.Transfer());
    CompleteTransfer(state, PerformUntilStopped(easy, options.stop));
    return std::move(state.result);
}

} // namespace

TNetworkSettings NetworkSettingsFor(const RequestOptions& options) {
    TNetworkSettings settings = NetworkSettingsFromEnvironment();
    settings.Resolve = options.resolve;
    if (!options.caFile.empty())
        settings.CaFile = options.caFile;
    return settings;
}

void InitNetwork() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

TProbeResult InetProbe(std::string_view link, const RequestOptions& options, bool useHead) {
    InitNetwork();
    TProbeContext context(NetworkSettingsFor(options));
    const Hoster* hoster = context.HosterRules()->findForLink(link);
    if (hoster != nullptr && hoster->request == RequestKind::Api) {
        ApiBatchProbe probe({std::string(link)}, ApiBatchProbe::Clock::now() + options.timeout, context);
        std::vector<TProbeResult> results = RunBatchProbeUntilStopped(probe, options.stop);
        return results.empty() ? TProbeResult{} : std::move(results.front());
    }
    TProbeRequest request{std::string(link), false, useHead, TLinkProbe::Clock::now() + options.timeout};
    TLinkProbe probe(std::move(request), context);
    return RunProbeUntilStopped(probe, options.stop);
}

std::string InetPost(std::string_view url, std::string_view body, std::chrono::milliseconds timeout) {
    return InetPost(url, body, WithTimeout(timeout));
}

std::string InetPost(std::string_view url, std::string_view body, const RequestOptions& options) {
    InitNetwork();
    TransferPlan plan;
    plan.url = MakeRequestUrl(url);
    CurlList headers;
    const CurlEasy easy(curl_easy_init());
    if (plan.url.empty() || !easy || !BuildPostHeaders(headers, plan.url)) {
        return {};
    }
    plan.headers = headers.get();
    plan.post = true;
    plan.postBody = std::string(body);
    plan.bodyMode = BodyMode::Collect;
    plan.bodyLimit = kMaxPostAnswerSize;
    plan.chunkSize = kPostChunkSize;

    const TransferResult result = RunSingleTransfer(easy.get(), std::move(plan), options);
    if (result.code != CURLE_OK) {
        return {};
    }
    return std::string(result.body.begin(), result.body.end());
}

TDownload InetDownload(std::string_view url, const RequestOptions& options) {
    InitNetwork();
    TDownload download;
    TransferPlan plan;
    plan.url = MakeRequestUrl(url);
    if (plan.url.empty()) {
        download.Status = link_status::NoUsableHost;
        download.Cause = TFailureCause::InvalidLink;
        return download;
    }
    const CurlEasy easy(curl_easy_init());
    if (!easy) {
        download.Status = link_status::NoHandle;
        download.Cause = TFailureCause::Other;
        return download;
    }
    plan.agent = std::string(kProductName);
    plan.bodyMode = BodyMode::Collect;
    plan.collectOnlyStatus200 = true;
    plan.bodyLimit = kMaxDownloadSize;
    plan.chunkSize = kDownloadChunkSize;

    TransferResult result = RunSingleTransfer(easy.get(), std::move(plan), options);
    download.Cause = CauseOfTransfer(result);
    const bool bodyStarted = result.status == 200 && !result.stoppedOnPurpose;
    if (bodyStarted) {
        download.Status = result.code == CURLE_OK ? link_status::Downloaded : link_status::ReadFailed;
    } else {
        download.Status = StatusOfTransfer(result);
    }
    download.Bytes = std::move(result.body);
    return download;
}

} // namespace bvlc
