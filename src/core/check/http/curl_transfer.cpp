#include "core/check/http/curl_transfer.h"

#include "core/check/http/curl_url.h"
#include "core/check/http/header_value.h"
#include "core/check/link_item.h"
#include "core/text/ascii_case.h"

#include <algorithm>
#include <string_view>

namespace bvlc {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds LongestConnectTimeout = 10s;
constexpr long MaxRedirects = 10;
constexpr const char* AllowedProtocols = "http,https";

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

void appendHeaderLine(TransferResult& result, std::string_view line) {
    if (result.headersTooLong) {
        return;
    }
    // One huge line (a 100 KB file name) is cut rather than costing every other header.
    result.rawHeaders.append(line.substr(0, MaxHeaderLineLength)).append("\r\n");
    if (result.rawHeaders.size() > MaxRawHeaderLength) {
        result.headersTooLong = true;
        result.rawHeaders.clear();
        result.rawHeaders.shrink_to_fit();
    }
}

// The largest announced body that is read and thrown away rather than cut off, so that the
// connection it came over serves the next request (a GET after a refused HEAD, a redirect).
constexpr curl_off_t MostDrainedBody = curl_off_t{16} * 1024;

bool announcesSmallBody(const TransferState& state) {
    curl_off_t announced = -1;
    return curl_easy_getinfo(state.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
           announced >= 0 && announced <= MostDrainedBody;
}

// Longest Location kept; a longer one is not followed.
constexpr std::size_t MaxLocationLength = 65536;

bool isRedirect(long status) {
    return status >= 300 && status < 400;
}

// At the end of a header block: should the transfer stop before the body?
bool wantsStopAtBody(const TransferState& state) {
    long status = 0;
    curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &status);
    const bool interim = status >= 100 && status < 200;
    if (interim) {
        return false;
    }
    if (isRedirect(status)) {
        // Without a Location the redirect is the final answer; its body is small or not wanted. An
        // answer to HEAD has no body: it ends by itself and its connection stays usable.
        return state.plan.stopAtRedirect && !state.result.location.empty() &&
               state.plan.bodyMode != BodyMode::None;
    }
    switch (state.plan.bodyMode) {
    case BodyMode::HeadersOnly:
        return true;
    case BodyMode::Collect:
        return state.plan.collectOnlyStatus200 && status != 200;
    case BodyMode::None:
        break;
    }
    return false;
}

void rememberLocation(TransferResult& result, std::string_view line) {
    constexpr std::string_view Name = "location:";
    if (line.size() <= Name.size() || !asciiEqualsIgnoringCase(line.substr(0, Name.size()), Name))
        return;
    std::string_view value = line.substr(Name.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (value.size() <= MaxLocationLength)
        result.location = value;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    auto& result = state.result;
    const size_t length = size * count;
    const std::string_view line = withoutLineEnd(std::string_view(data, length));
    result.answered = true;
    if (line.starts_with("HTTP/")) {
        result.rawHeaders.clear();
        result.location.clear();
        result.headersTooLong = false;
        result.drainingBody = false;
        appendHeaderLine(result, line);
    } else if (line.empty()) {
        if (wantsStopAtBody(state)) {
            // A download keeps telling a cut body from a read one by stoppedOnPurpose.
            if (!state.plan.collectOnlyStatus200 && announcesSmallBody(state)) {
                result.drainingBody = true;
                return length;
            }
            result.stoppedOnPurpose = true;
            return 0;
        }
    } else {
        rememberLocation(result, line);
        appendHeaderLine(result, line);
    }
    return length;
}

// Runs once the connection for the request stands (a reused one too), before anything is sent.
int onConnected(void* user, char* primaryAddress, char* /*localAddress*/, int /*primaryPort*/,
                int /*localPort*/) {
    auto& state = *static_cast<TransferState*>(user);
    state.result.primaryAddress = primaryAddress != nullptr ? primaryAddress : "";
    if (state.plan.refuseLocalNetwork && isLocalNetworkAddress(state.result.primaryAddress)) {
        state.result.refusedLocalNetwork = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// Room for the body the answer announces, up to the limit, so that a page read of a few hundred
// KiB is not copied again at every doubling of its buffer. Past a MiB the buffer grows as the bytes
// come: an announcement alone does not get a large buffer.
void reserveAnnouncedBody(const TransferState& state, std::vector<std::uint8_t>& body) {
    constexpr std::size_t MostReserved = std::size_t{1024} * 1024;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(state.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK ||
        announced <= 0)
        return;
    body.reserve(std::min({static_cast<std::size_t>(announced), state.plan.bodyLimit, MostReserved}));
}

size_t onBodyData(char* data, size_t size, size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    auto& result = state.result;
    const size_t length = size * count;
    if (result.drainingBody)
        return length;
    if (state.plan.bodyMode != BodyMode::Collect) {
        result.stoppedOnPurpose = true;
        return 0;
    }
    if (result.body.empty())
        reserveAnnouncedBody(state, result.body);
    if (result.body.size() + length > state.plan.bodyLimit) {
        if (!state.plan.cutAtLimit) {
            result.bodyTooLarge = true;
            return 0;
        }
        result.body.insert(result.body.end(), data, data + (state.plan.bodyLimit - result.body.size()));
        result.stoppedOnPurpose = true;
        return 0;
    }
    result.body.insert(result.body.end(), data, data + length);
    return length;
}

// A 206 carries the page's start when its Content-Range begins at the first byte.
bool rangeStartsAtFirstByte(std::string_view rawHeaders) {
    const auto range = headerValue(rawHeaders, "content-range");
    return range && asciiLower(range->substr(0, 8)) == "bytes 0-";
}

void setTimeouts(CURL* easy, std::chrono::milliseconds timeout) {
    // A time-out of 0 would mean "none" to libcurl.
    const auto total = std::max(timeout, std::chrono::milliseconds(1));
    const auto connect = std::min(total, std::chrono::milliseconds(LongestConnectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(total.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
}

void setVerb(CURL* easy, const TransferPlan& plan) {
    if (plan.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(plan.postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, plan.postBody.c_str());
    } else if (plan.bodyMode == BodyMode::None) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

// An empty CURLOPT_PROXY turns the proxy variables off; a proxy given by the user serves every
// host, so the environment's no_proxy list does not pick hosts past it either.
void setProxy(CURL* easy, const std::optional<std::string>& proxy) {
    if (!proxy)
        return;
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy->c_str());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
}

void setSecurity(CURL* easy, const std::string& caFile, bool followRedirects) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, AllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    }
}

} // namespace

bool appendToList(CurlList& list, const std::string& entry) {
    curl_slist* extended = curl_slist_append(list.get(), entry.c_str());
    if (extended == nullptr) {
        return false;
    }
    // The extended list starts with the old entries: only the owner changes.
    static_cast<void>(list.release());
    list.reset(extended);
    return true;
}

bool prepareTransfer(TransferState& state, std::chrono::milliseconds timeout,
                     const TransferSettings& settings) {
    CURL* easy = state.easy;
    const TransferPlan& plan = state.plan;
    state.result = TransferResult();
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, plan.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A transfer ended during a look-up (time-out, stop) must not wait for the resolver thread:
    // with a name server that never answers, that wait held the whole engine for seconds.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    if (!plan.agent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, plan.agent.c_str());
    }
    if (plan.headers != nullptr) {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, plan.headers);
    }
    if (settings.resolve != nullptr) {
        curl_easy_setopt(easy, CURLOPT_RESOLVE, settings.resolve);
    }
    if (settings.share != nullptr) {
        curl_easy_setopt(easy, CURLOPT_SHARE, settings.share);
    }
    if (settings.http2) {
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    }
    setTimeouts(easy, timeout);
    setSecurity(easy, settings.caFile, !plan.stopAtRedirect);
    setProxy(easy, settings.proxy);
    setVerb(easy, plan);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, plan.chunkSize);
    if (plan.bodyMode == BodyMode::Collect && !plan.cutAtLimit) {
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(plan.bodyLimit));
    }
    if (plan.decompress) {
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    }
    if (plan.rangeBytes > 0) {
        const std::string range = "0-" + std::to_string(plan.rangeBytes - 1);
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBodyData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &onConnected);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &state);
    return true;
}

void completeTransfer(TransferState& state, CURLcode code) {
    CURL* easy = state.easy;
    TransferResult& result = state.result;
    result.code = code;
    // The headers were the whole answer wanted; a body that then fails to come changes nothing.
    if (result.drainingBody && code != CURLE_OK)
        result.stoppedOnPurpose = true;
    if (code == CURLE_FILESIZE_EXCEEDED) {
        result.bodyTooLarge = true;
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    // The start of the page we asked for is the page's answer: rules and users see its 200.
    constexpr long PartialContent = 206;
    if (state.plan.rangeBytes > 0 && result.status == PartialContent && !result.headersTooLong &&
        rangeStartsAtFirstByte(result.rawHeaders)) {
        result.status = 200;
    }
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &result.osErrno);
    char* primary = nullptr;
    if (result.primaryAddress.empty() && curl_easy_getinfo(easy, CURLINFO_PRIMARY_IP, &primary) == CURLE_OK &&
        primary != nullptr)
        result.primaryAddress = primary;
    long connects = 0;
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) {
        result.contentLength = length;
    }
    char* finalUrl = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &finalUrl) == CURLE_OK && finalUrl != nullptr) {
        result.finalUrl = finalUrl;
    }
    // A reused connection counts as one: the answer came over it.
    result.connected = connects > 0 || result.answered;
    long requestBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    result.requestSent = requestBytes > 0;
}

std::string redirectTarget(const std::string& base, const std::string& location) {
    const CurlUrl url(curl_url());
    // Set onto the base, a relative Location is resolved against it.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, location.c_str(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE) != CURLUE_OK)
        return {};
    const auto scheme = curlUrlPart(url, CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https")
        return {};
    return curlUrlPart(url, CURLUPART_URL).value_or(std::string());
}

std::int32_t statusOfTransfer(const TransferResult& result) {
    const bool completed = result.code == CURLE_OK || result.stoppedOnPurpose;
    if (completed) {
        return result.status > 0 ? static_cast<std::int32_t>(result.status) : link_status::StatusUnreadable;
    }
    // The host answered, but with a body no decoder can read.
    if (result.code == CURLE_BAD_CONTENT_ENCODING)
        return link_status::ReadFailed;
    const bool refusedRedirect =
        result.code == CURLE_TOO_MANY_REDIRECTS || result.code == CURLE_UNSUPPORTED_PROTOCOL;
    if (refusedRedirect && result.status >= 300 && result.status < 400) {
        return static_cast<std::int32_t>(result.status);
    }
    // Without an HTTP status line libcurl takes the answer for HTTP/0.9 and refuses it.
    const bool unreadableAnswer = result.code == CURLE_WEIRD_SERVER_REPLY ||
                                  (result.code == CURLE_UNSUPPORTED_PROTOCOL && result.connected);
    if (result.status == 0 && (unreadableAnswer || result.answered)) {
        return link_status::StatusUnreadable;
    }
    return link_status::NoResponse;
}

} // namespace bvlc
