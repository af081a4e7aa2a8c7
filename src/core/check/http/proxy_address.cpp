#include "core/check/http/proxy_address.h"

#include <curl/curl.h>

#include <memory>

namespace bvlc {

namespace {

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextFree {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextFree>;

CurlText urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK)
        return nullptr;
    return CurlText(text);
}

bool isProxyScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "socks5";
}

} // namespace

std::optional<std::string> parseProxyAddress(std::string_view text) {
    // libcurl would read a bare host as http and guess the rest; the user says what they mean.
    if (text.find("://") == std::string_view::npos)
        return std::nullopt;
    const std::string whole(text);
    const std::unique_ptr<CURLU, CurlUrlCleanup> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, whole.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    const CurlText scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const CurlText host = urlPart(url.get(), CURLUPART_HOST);
    const CurlText port = urlPart(url.get(), CURLUPART_PORT);
    const CurlText path = urlPart(url.get(), CURLUPART_PATH);
    if (!scheme || !isProxyScheme(scheme.get()) || !host || *host.get() == '\0' || !port)
        return std::nullopt;
    // A path, query or fragment means the value is a web address rather than a proxy.
    if ((path && std::string_view(path.get()) != "/") || urlPart(url.get(), CURLUPART_QUERY) ||
        urlPart(url.get(), CURLUPART_FRAGMENT))
        return std::nullopt;
    return whole;
}

} // namespace bvlc
