#pragma once

#include "core/check/http/private_address.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One libcurl transfer with the settings every request of ours shares. Internal to the network layer.
namespace bvlc {

struct CurlEasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

struct CurlListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;

// Builds a list; false when an entry could not be added.
bool appendToList(CurlList& list, const std::string& entry);

// Largest raw header text a probe hands back; a longer header block gives an empty text.
inline constexpr std::size_t MaxRawHeaderLength = 32768;
// Longest header line kept in the raw header text; a longer one is cut there.
inline constexpr std::size_t MaxHeaderLineLength = 4096;

enum class BodyMode {
    None,        // HEAD: the answer has no body
    HeadersOnly, // GET or POST whose body is not wanted: stop when the final header block ends
    Collect,     // keep the body, up to the limit
};

struct TransferPlan {
    std::string url;
    std::string agent;
    BodyMode bodyMode = BodyMode::None;
    bool post = false;
    std::string postBody;
    const curl_slist* headers = nullptr; // replaces curl's own header lines of the same names
    std::size_t bodyLimit = 0;
    long chunkSize = CURL_MAX_WRITE_SIZE;
    bool collectOnlyStatus200 = false; // stop at the body of a final answer other than 200
    // Collect: keep the first bodyLimit bytes and end the transfer there; the cut is a success.
    // Bytes are counted after decompression, so a compressed bomb stops at the same size.
    bool cutAtLimit = false;
    bool decompress = false; // offer every encoding libcurl can decode
    // Ask only for the first rangeBytes of the body (0: all of it). A 206 that starts at the
    // first byte is the 200 it stands for: a server that honours the range ends the answer
    // there and its connection stays usable, where a cut would close it.
    std::size_t rangeBytes = 0;
    // Stop at a redirect's header block and leave its body unread (a HEAD answer simply ends);
    // the caller follows the Location itself. Otherwise libcurl follows, reading each
    // redirect's body to its end.
    bool stopAtRedirect = false;
    // Refuse to send the request to a loopback, private or link-local address.
    bool refuseLocalNetwork = false;
};

struct TransferResult {
    CURLcode code = CURLE_OK;
    long status = 0;
    long osErrno = 0;
    bool answered = false;         // a header line came back
    bool connected = false;        // a connection to the server was made
    bool requestSent = false;      // the request went out (over a new or a reused connection)
    bool stoppedOnPurpose = false; // we ended the transfer at the body; not a failure
    // The body we did not want is small and announced: it is read and thrown away instead of
    // cutting the transfer, which would close the connection.
    bool drainingBody = false;
    bool bodyTooLarge = false;
    bool headersTooLong = false;
    bool refusedLocalNetwork = false; // the request was not sent: see primaryAddress
    std::string rawHeaders;           // of the final answer
    std::string finalUrl;             // the URL this answer came from (the probe follows redirects)
    std::string location;             // of a redirect we stopped at, as the server sent it
    std::string primaryAddress;       // the address the request went to (or was refused for)
    std::vector<std::uint8_t> body;
    std::int64_t contentLength = -1;
};

// What every request of one run or call shares.
struct TransferSettings {
    std::string caFile; // empty: the system's store
    // None: the environment's proxy variables; empty: no proxy; else the proxy (never shown).
    std::optional<std::string> proxy;
    const curl_slist* resolve = nullptr;
    CURLSH* share = nullptr; // DNS answers and TLS sessions kept between handles
    bool http2 = true;       // offer HTTP/2 over TLS
    PrivateAddressRule privateAddresses = PrivateAddressRule::Allow; // for link probes
};

// A transfer's plan and findings; the handle's callbacks write here, so it must not move while
// the handle runs.
struct TransferState {
    CURL* easy = nullptr;
    TransferPlan plan;
    TransferResult result;
};

// Resets the handle and sets it up for state.plan, bounded by timeout; the handle's callbacks write
// into state. False when the set-up failed (state.result.code says why).
bool prepareTransfer(TransferState& state, std::chrono::milliseconds timeout,
                     const TransferSettings& settings);

// Records how the handle's transfer ended.
void completeTransfer(TransferState& state, CURLcode code);

// The absolute http or https address a redirect's Location leads to from base; empty when it
// leads anywhere else or cannot be read.
std::string redirectTarget(const std::string& base, const std::string& location);

// The status value a transfer stands for: the HTTP status of the final answer, the 3xx of a
// redirect we would not follow, or NoResponse / StatusUnreadable.
std::int32_t statusOfTransfer(const TransferResult& result);

} // namespace bvlc
