#include "core/check/http/post_headers.h"

#include "core/check/http/user_agent.h"

#include <algorithm>

namespace bvlc {

namespace {

// "Host" as the request line's authority has it: the port only when it is not the scheme's own.
std::string hostHeaderValue(const std::string& requestUrl) {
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

} // namespace

bool buildPostHeaders(CurlList& headers, const std::string& requestUrl) {
    const std::string lines[] = {
        "Host: " + hostHeaderValue(requestUrl),
        "User-Agent: " + getUserAgent(),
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
                       [&headers](const std::string& line) { return appendToList(headers, line); });
}

} // namespace bvlc
