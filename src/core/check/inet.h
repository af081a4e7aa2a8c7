#pragma once

#include "core/check/url_parts.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The network layer: blocking HTTP(S) requests over libcurl. No routine throws for a network
// failure; each reports through its result and out-parameters and releases its handle on every
// path. Every call has its own handle, so calls may run on any thread at the same time.
//
// Links are requested with their own scheme and port, TLS certificates are always verified,
// redirects are followed only to http and https (at most 10), and every request ends at its
// time-out. Proxies come from the usual environment variables; CURL_CA_BUNDLE names a CA file to
// trust, as with the curl tool.
namespace bvlc {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds kDefaultRequestTimeout = 10s;

// Status values of InetProbe and InetDownload besides HTTP statuses.
namespace inet_status {
inline constexpr std::int32_t Downloaded = 0;        // InetDownload: the whole body was read
inline constexpr std::int32_t NoUsableHost = -1;     // the link has no host to connect to
inline constexpr std::int32_t NoHandle = -2;         // no request handle could be made
inline constexpr std::int32_t NoResponse = -3;       // not sent or not answered (refused, DNS, TLS, time-out)
inline constexpr std::int32_t StatusUnreadable = -4; // an answer came, but no status could be read
inline constexpr std::int32_t ReadFailed = -5;       // InetDownload: the body was cut off or too large
} // namespace inet_status

// Largest raw header text InetProbe hands back; a longer header block gives an empty text.
inline constexpr std::size_t kMaxRawHeaderLength = 32768;
// Largest body InetDownload accepts; a larger one counts as a failed read.
inline constexpr std::size_t kMaxDownloadSize = 16u << 20;
// Largest answer InetPost accepts; a larger one counts as a failed request.
inline constexpr std::size_t kMaxPostAnswerSize = 1u << 20;

struct RequestOptions {
    // Bounds the whole request, redirects included; the connection set-up has its own shorter bound.
    std::chrono::milliseconds timeout = kDefaultRequestTimeout;
    // "host:port:address" entries as curl's --resolve takes them; tests pin names to loopback.
    std::vector<std::string> resolve;
    // A CA file to trust instead of CURL_CA_BUNDLE; empty means the environment's choice.
    std::string caFile;
};

// Sets up libcurl for the process; runs once, later calls do nothing. Every routine below calls
// it, so start-up may call it early to keep the set-up off the first probe's thread.
void InitNetwork();

// Asks for the link's status with HEAD (UseHead) or GET; a body is never read. A HEAD answered
// 405 or 501 is asked once more with GET. Status: the final answer's HTTP status, or one of
// inet_status; ErrorCode: the CURLcode of a failed request, else 0. For a 200: FileSize from
// Content-Length (0 when absent) and the result is the final answer's raw header text (status
// line and header lines, each ended by CR LF); otherwise FileSize 0 and an empty result.
std::string InetProbe(std::string_view Link, std::int32_t& Status, std::uint32_t& ErrorCode,
                      std::int64_t& FileSize, bool UseHead,
                      std::chrono::milliseconds timeout = kDefaultRequestTimeout);
std::string InetProbe(std::string_view Link, std::int32_t& Status, std::uint32_t& ErrorCode,
                      std::int64_t& FileSize, bool UseHead, const RequestOptions& options);

// POSTs the UTF-8 body with a browser-like header block and returns the answer body; empty when
// the request fails or the answer exceeds kMaxPostAnswerSize.
std::string InetPost(std::string_view url, std::string_view body,
                     std::chrono::milliseconds timeout = kDefaultRequestTimeout);
std::string InetPost(std::string_view url, std::string_view body, const RequestOptions& options);

// GETs the whole resource with the product name as agent. Status 0 (inet_status::Downloaded)
// only when a 200's body is complete; ReadFailed when it was cut off or exceeds
// kMaxDownloadSize; another HTTP status (body not read) or inet_status value otherwise.
// Returns the bytes read, possibly partial when Status is not 0.
std::vector<std::uint8_t> InetDownload(std::string_view url, std::int32_t& Status, std::uint32_t& ErrorCode,
                                       std::chrono::milliseconds timeout = kDefaultRequestTimeout);
std::vector<std::uint8_t> InetDownload(std::string_view url, std::int32_t& Status, std::uint32_t& ErrorCode,
                                       const RequestOptions& options);

} // namespace bvlc
