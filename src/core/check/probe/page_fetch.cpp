#include "core/check/probe/page_fetch.h"

#include "core/check/hosters/bot_wall.h"
#include "core/check/http/curl_transfer.h"
#include "core/check/http/header_value.h"
#include "core/check/http/transfer_cause.h"
#include "core/check/http/url_parts.h"
#include "core/check/http/user_agent.h"
#include "core/check/probe/blocking_transfer.h"
#include "core/check/probe/probe_context.h"
#include "core/text/ascii_case.h"

#include <algorithm>

namespace bvlc {

namespace {

constexpr std::size_t MaxPageRedirects = 10;
constexpr long PageChunkSize = 65536;

using Clock = std::chrono::steady_clock;

std::string causeWords(FailureCause cause) {
    std::string words(failureCauseKey(cause));
    std::replace(words.begin(), words.end(), '_', ' ');
    return words.empty() ? std::string("no usable answer") : words;
}

std::string sizeWords(std::size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

bool isHtmlType(std::string_view contentType) {
    const std::string type = asciiLower(withoutBlanks(contentType.substr(0, contentType.find(';'))));
    return type == "text/html" || type == "application/xhtml+xml";
}

// A page sent without a type is taken for HTML when it starts like one.
bool looksLikeHtml(const std::vector<std::uint8_t>& body) {
    constexpr std::size_t Start = 1024;
    const std::string_view bytes(reinterpret_cast<const char*>(body.data()), std::min(body.size(), Start));
    const std::string start = asciiLower(bytes);
    return start.find("<html") != std::string::npos || start.find("<!doctype html") != std::string::npos ||
           start.find("<body") != std::string::npos || start.find("<a ") != std::string::npos;
}

FetchedPage refused(std::string why) {
    FetchedPage page;
    page.failure = std::move(why);
    return page;
}

// Judges the final answer: a page to read, or why not.
FetchedPage pageOf(const TransferResult& answer, const std::string& url, std::size_t maxBytes) {
    if (answer.bodyTooLarge)
        return refused("too big (more than " + sizeWords(maxBytes) + ")");
    const std::int32_t status = statusOfTransfer(answer);
    const std::string_view body(reinterpret_cast<const char*>(answer.body.data()), answer.body.size());
    if (botWallEvidence(status, answer.rawHeaders, body))
        return refused("blocked: a bot check answered, not the site");
    if (status < 0)
        return refused(causeWords(causeOfTransfer(answer)));
    if (status != 200)
        return refused("HTTP " + std::to_string(status));
    if (answer.code != CURLE_OK)
        return refused(causeWords(causeOfTransfer(answer)));
    std::optional<std::string_view> type = headerValue(answer.rawHeaders, "Content-Type");
    if (type && withoutBlanks(*type).empty())
        type.reset();
    if (type ? !isHtmlType(*type) : !looksLikeHtml(answer.body))
        return refused("not an HTML page" +
                       (type ? " (" + std::string(withoutBlanks(*type)) + ")" : std::string()));
    FetchedPage page;
    page.html.assign(body);
    page.url = url;
    return page;
}

} // namespace

FetchedPage fetchPage(std::string_view url, const PageFetchOptions& options) {
    initNetwork();
    std::string current = makeRequestUrl(url);
    if (current.empty() || !(current.starts_with("http://") || current.starts_with("https://")))
        return refused("not a web link");
    const ProbeContext context(networkSettingsFor(options.request));
    const Clock::time_point deadline = Clock::now() + options.request.timeout;
    bool sawPublicAddress = false;
    for (std::size_t redirects = 0;; ++redirects) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return refused(causeWords(FailureCause::TimedOut));
        const CurlEasy easy(curl_easy_init());
        if (!easy)
            return refused(causeWords(FailureCause::Other));
        TransferState state;
        state.easy = easy.get();
        state.plan.url = current;
        state.plan.agent = getUserAgent();
        state.plan.bodyMode = BodyMode::Collect;
        state.plan.bodyLimit = options.maxBytes;
        state.plan.chunkSize = PageChunkSize;
        state.plan.decompress = true;
        state.plan.stopAtRedirect = true;
        state.plan.refuseLocalNetwork =
            options.privateAddresses == PrivateAddressRule::RefuseAll ||
            (options.privateAddresses == PrivateAddressRule::RefuseAfterPublic && sawPublicAddress);
        if (!prepareTransfer(state, left, context.transfer()))
            return refused(causeWords(FailureCause::Other));
        completeTransfer(state, performUntilStopped(easy.get(), options.request.stop));
        const TransferResult& answer = state.result;
        if (answer.refusedLocalNetwork)
            return refused(redirects > 0 ? "a redirect into the local network was refused"
                                         : "an address in the local network was refused");
        if (!answer.primaryAddress.empty() && !isLocalNetworkAddress(answer.primaryAddress))
            sawPublicAddress = true;
        const bool redirected = answer.status >= 300 && answer.status < 400 && !answer.location.empty();
        if (!redirected)
            return pageOf(answer, current, options.maxBytes);
        if (redirects + 1 > MaxPageRedirects)
            return refused(causeWords(FailureCause::TooManyRedirects));
        std::string next = redirectTarget(current, answer.location);
        if (next.empty())
            return refused("a redirect to something other than a web page");
        current = std::move(next);
    }
}

} // namespace bvlc
