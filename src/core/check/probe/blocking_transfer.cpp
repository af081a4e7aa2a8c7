#include "core/check/probe/blocking_transfer.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace bvlc {

namespace {

struct CurlMultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiCleanup>;

constexpr int LongestPollMs = 1000;

std::optional<CURLcode> takeResult(CURLM* multi) {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    }
    return std::nullopt;
}

// Runs the transfer with the handle in the multi handle; the handle is taken out on every path.
CURLcode drive(CURLM* multi, const std::stop_token& stop) {
    std::optional<CURLcode> code;
    while (!code && !stop.stop_requested()) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        code = takeResult(multi);
        if (!code)
            curl_multi_poll(multi, nullptr, 0, LongestPollMs, nullptr);
    }
    return code.value_or(CURLE_ABORTED_BY_CALLBACK);
}

} // namespace

CURLcode performUntilStopped(CURL* easy, const std::stop_token& stop) {
    const CurlMulti multi(curl_multi_init());
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi.get(), easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    {
        const std::stop_callback wake(stop, [target = multi.get()] { curl_multi_wakeup(target); });
        code = drive(multi.get(), stop);
    }
    curl_multi_remove_handle(multi.get(), easy);
    return code;
}

ProbeResult runProbeUntilStopped(LinkProbe& probe, const std::stop_token& stop) {
    using Next = LinkProbe::Next;
    Next next = probe.begin(LinkProbe::Clock::now());
    while (next != Next::Done) {
        if (stop.stop_requested()) {
            next = probe.giveUp(FailureCause::Other);
        } else if (next == Next::Transfer) {
            const CURLcode code = performUntilStopped(probe.easy(), stop);
            next = probe.finished(code, LinkProbe::Clock::now());
        } else {
            std::mutex mutex;
            std::condition_variable_any woken;
            std::unique_lock lock(mutex);
            woken.wait_until(lock, stop, probe.wakeAt(), [] { return false; });
            if (!stop.stop_requested())
                next = probe.resume(LinkProbe::Clock::now());
        }
    }
    return probe.takeResult();
}

} // namespace bvlc
