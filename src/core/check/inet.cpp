#include "core/check/inet.h"

#include "core/check/curl_transfer.h"
#include "core/check/user_agent.h"

#include <algorithm>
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

// A server that refuses HEAD says nothing about whether the link is dead.
bool RefusesHead(const TransferResult& result) {
    return result.code == CURLE_OK && (result.status == 405 || result.status == 501);
}

// "Host" as the request line's authority has it: the port only when it is not the scheme's own.
std::string HostHeaderValue(const std::string& requestUrl) {
    CURLU* parts = curl_url();
    if (parts == nullptr) {
        return {};
    }
    std::string value;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, requestUrl.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        value = host;
        if (curl_url_get(parts, CURLUPART_PORT, &port, 0) == CURLUE_OK) {
            value.append(":").append(port);
        }
    }
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parts);
    return value;
}

bool BuildPostHeaders(CurlList& headers, const std::string& requestUrl) {
    const std::string lines[] = {
        "Host: " + HostHeaderValue(requestUrl),
        "User-Agent: " + GetUserAgent(),
        "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8",
        "Accept-Language: en-us,en;q=0.5",
        "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7",
        "Keep-Alive: 300",
        "Connection: keep-alive",
        // Keep libcurl's own additions out of the block.
        "Content-Type:",
        "Expect:",
    };
    return std::all_of(std::begin(lines), std::end(lines),
                       [&headers](const std::string& line) { return AppendToList(headers, line); });
}

} // namespace

namespace {

// The common start of a request that reports a status: the initial values, the request URL and a
// handle; no handle (with Status saying why) when the link has no usable host or none can be made.
CurlEasy StartStatusRequest(std::string_view link, TransferPlan& plan, std::int32_t& Status,
                            std::uint32_t& ErrorCode) {
    Status = inet_status::NoResponse;
    ErrorCode = 0;
    InitNetwork();
    plan.url = MakeRequestUrl(link);
    if (plan.url.empty()) {
        Status = inet_status::NoUsableHost;
        ErrorCode = CURLE_URL_MALFORMAT;
        return CurlEasy(nullptr);
    }
    CurlEasy easy(curl_easy_init());
    if (!easy) {
        Status = inet_status::NoHandle;
    }
    return easy;
}

} // namespace

void InitNetwork() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string InetProbe(std::string_view Link, std::int32_t& Status, std::uint32_t& ErrorCode,
                      std::int64_t& FileSize, bool UseHead, std::chrono::milliseconds timeout) {
    return InetProbe(Link, Status, ErrorCode, FileSize, UseHead, WithTimeout(timeout));
}

std::string InetProbe(std::string_view Link, std::int32_t& Status, std::uint32_t& ErrorCode,
                      std::int64_t& FileSize, bool UseHead, const RequestOptions& options) {
    FileSize = 0;
    TransferPlan plan;
    const CurlEasy easy = StartStatusRequest(Link, plan, Status, ErrorCode);
    if (!easy) {
        return {};
    }
    plan.agent = GetUserAgent();
    plan.bodyMode = UseHead ? BodyMode::None : BodyMode::HeadersOnly;

    TransferResult result = RunTransfer(easy.get(), plan, options);
    if (UseHead && RefusesHead(result)) {
        plan.bodyMode = BodyMode::HeadersOnly;
        result = RunTransfer(easy.get(), plan, options);
    }

    Status = StatusOfTransfer(result);
    if (result.code != CURLE_OK && !result.stoppedOnPurpose) {
        ErrorCode = static_cast<std::uint32_t>(result.code);
    }
    if (Status != 200) {
        return {};
    }
    FileSize = result.contentLength > 0 ? result.contentLength : 0;
    return result.headersTooLong ? std::string() : std::move(result.rawHeaders);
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

    const TransferResult result = RunTransfer(easy.get(), plan, options);
    if (result.code != CURLE_OK) {
        return {};
    }
    return std::string(result.body.begin(), result.body.end());
}

std::vector<std::uint8_t> InetDownload(std::string_view url, std::int32_t& Status, std::uint32_t& ErrorCode,
                                       std::chrono::milliseconds timeout) {
    return InetDownload(url, Status, ErrorCode, WithTimeout(timeout));
}

std::vector<std::uint8_t> InetDownload(std::string_view url, std::int32_t& Status, std::uint32_t& ErrorCode,
                                       const RequestOptions& options) {
    TransferPlan plan;
    const CurlEasy easy = StartStatusRequest(url, plan, Status, ErrorCode);
    if (!easy) {
        return {};
    }
    plan.agent = std::string(kProductName);
    plan.bodyMode = BodyMode::Collect;
    plan.collectOnlyStatus200 = true;
    plan.bodyLimit = kMaxDownloadSize;
    plan.chunkSize = kDownloadChunkSize;

    TransferResult result = RunTransfer(easy.get(), plan, options);
    if (result.code != CURLE_OK && !result.stoppedOnPurpose) {
        ErrorCode = static_cast<std::uint32_t>(result.bodyTooLarge ? CURLE_FILESIZE_EXCEEDED : result.code);
    }
    const bool bodyStarted = result.status == 200 && !result.stoppedOnPurpose;
    if (bodyStarted) {
        Status = result.code == CURLE_OK ? inet_status::Downloaded : inet_status::ReadFailed;
    } else {
        Status = StatusOfTransfer(result);
    }
    return std::move(result.body);
}

} // namespace bvlc
