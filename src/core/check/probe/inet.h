#pragma once

#include "core/check/link_item.h"
#include "core/check/probe/network_settings.h"
#include "core/check/probe_result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// The network layer's single requests: each call runs to its end on the calling thread (a check
// run uses CurlProbeEngine instead). No routine throws for a network failure; each reports
// through its result and releases its handle on every path. Calls may run on any thread at once,
// and a stop request through RequestOptions ends a call at once.
//
// Links are requested with their own scheme and port, TLS certificates are always verified,
// redirects are followed only to http and https (at most 10), and every request ends at its
// time-out. Proxies come from the usual environment variables unless the options name one; CURL_CA_BUNDLE
// names a CA file to trust, as with the curl tool.
namespace bvlc {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds DefaultRequestTimeout = 10s;

// Largest body inetDownload accepts; a larger one counts as a failed read.
inline constexpr std::size_t MaxDownloadSize = 16u << 20;
// Largest answer inetPost accepts; a larger one counts as a failed request.
inline constexpr std::size_t MaxPostAnswerSize = 1u << 20;

struct RequestOptions {
    // Bounds the whole call: redirects, and the GET after a refused HEAD, included.
    std::chrono::milliseconds timeout = DefaultRequestTimeout;
    // "host:port:address" entries as curl's --resolve takes them; tests pin names to loopback.
    std::vector<std::string> resolve;
    // A CA file to trust instead of CURL_CA_BUNDLE; empty means the environment's choice.
    std::string caFile;
    // As NetworkSettings::proxy; none: the environment's proxy variables.
    std::optional<std::string> proxy;
    // Ends the call at once when stop is requested.
    std::stop_token stop;
};

// The environment's network settings with the call's own resolve entries, CA file and proxy.
NetworkSettings networkSettingsFor(const RequestOptions& options);

// Sets up libcurl for the process; runs once, later calls do nothing. Every routine below calls
// it, so start-up may call it early to keep the set-up off the first probe's thread.
void initNetwork();

// Asks for the link's status with HEAD (useHead) or GET; a body is never read. A HEAD answered
// 405 or 501 is asked once more with GET; a 429, or a 503 with retry-After, once more after the
// wait when it fits in the time-out. status: the final answer's HTTP status or a link_status
// value; cause: why there is no usable answer. For a 200: fileSize from Content-length (0 when
// absent) and the final answer's raw header text (empty when longer than MaxRawHeaderLength).
ProbeResult inetProbe(std::string_view link, const RequestOptions& options = {}, bool useHead = true);

// POSTs the UTF-8 body with a browser-like header block and returns the answer body; empty when
// the request fails or the answer exceeds MaxPostAnswerSize.
std::string inetPost(std::string_view url, std::string_view body,
                     std::chrono::milliseconds timeout = DefaultRequestTimeout);
std::string inetPost(std::string_view url, std::string_view body, const RequestOptions& options);

struct Download {
    // link_status::Downloaded only when a 200's body is complete; ReadFailed when it was cut off
    // or exceeds MaxDownloadSize; another HTTP status (body not read) or link_status otherwise.
    std::int32_t status = link_status::NoResponse;
    FailureCause cause = FailureCause::None;
    std::vector<std::uint8_t> bytes; // possibly partial when status is not Downloaded
};

// GETs the whole resource with the product name as agent.
Download inetDownload(std::string_view url, const RequestOptions& options = {});

} // namespace bvlc
