#include "core/check/http/proxy_address.h"

#include "core/check/http/curl_url.h"

namespace bvlc {

namespace {

bool isProxyScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "socks5";
}

} // namespace

std::optional<std::string> parseProxyAddress(std::string_view text) {
    // libcurl would read a bare host as http and guess the rest; the user says what they mean.
    if (text.find("://") == std::string_view::npos)
        return std::nullopt;
    const std::string whole(text);
    const CurlUrl url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, whole.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    const auto scheme = curlUrlPart(url, CURLUPART_SCHEME);
    const auto host = curlUrlPart(url, CURLUPART_HOST);
    const auto port = curlUrlPart(url, CURLUPART_PORT);
    const auto path = curlUrlPart(url, CURLUPART_PATH);
    if (!scheme || !isProxyScheme(*scheme) || !host || host->empty() || !port)
        return std::nullopt;
    // A path, query or fragment means the value is a web address rather than a proxy.
    if ((path && *path != "/") || curlUrlPart(url, CURLUPART_QUERY) || curlUrlPart(url, CURLUPART_FRAGMENT))
        return std::nullopt;
    return whole;
}

std::optional<std::string> proxyAddressOf(const ProxyServer& server) {
    if (!isProxyScheme(server.scheme) || server.host.empty() || server.port < 1 || server.port > 65535)
        return std::nullopt;
    std::string host(server.host);
    if (host.find(':') != std::string::npos && host.front() != '[')
        host = "[" + host + "]";
    const CurlUrl url(curl_url());
    const std::string scheme(server.scheme);
    const std::string port = std::to_string(server.port);
    const std::string user(server.user);
    const std::string password(server.password);
    const auto set = [&url](CURLUPart part, const std::string& value, unsigned int flags = 0) {
        return curl_url_set(url.get(), part, value.c_str(), flags | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    };
    if (!url || !set(CURLUPART_SCHEME, scheme) || !set(CURLUPART_HOST, host) || !set(CURLUPART_PORT, port))
        return std::nullopt;
    if (!user.empty() && (!set(CURLUPART_USER, user, CURLU_URLENCODE) ||
                          (!password.empty() && !set(CURLUPART_PASSWORD, password, CURLU_URLENCODE))))
        return std::nullopt;
    const auto whole = curlUrlPart(url, CURLUPART_URL);
    return whole ? parseProxyAddress(*whole) : std::nullopt;
}

} // namespace bvlc
