#include "core/check/http/url_parts.h"

#include "core/check/http/curl_url.h"

#include <idn2.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace bvlc {

namespace {

bool hasSchemePrefix(std::string_view text) {
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0) {
        return false;
    }
    const auto isSchemeChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '-' || c == '.';
    };
    const std::string_view scheme = text.substr(0, colon);
    return std::all_of(scheme.begin(), scheme.end(), isSchemeChar);
}

bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Characters a browser percent-encodes in a path or query before it sends them.
bool needsEncoding(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || byte >= 0x80 || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' ||
           c == '}' || c == '|' || c == '^';
}

// Encodes what follows the host the way a browser does; the host itself is left to the IDN step.
std::string encodeAfterHost(std::string text) {
    const auto authority = text.find("://");
    const auto rest = text.find_first_of("/?#", authority == std::string::npos ? 0 : authority + 3);
    if (rest == std::string::npos)
        return text;
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded = text.substr(0, rest);
    for (std::size_t i = rest; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (needsEncoding(text[i])) {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xF];
        } else {
            encoded += text[i];
        }
    }
    return encoded;
}

// Browsers read "http:\\host\path" as "http://host/path"; so do we, up to the query or fragment.
std::string normaliseUrlText(std::string_view url) {
    std::string text(url);
    const auto end = text.find_first_of("?#");
    for (std::size_t i = 0; i < text.size() && i < end; ++i) {
        if (text[i] == '\\') {
            text[i] = '/';
        }
    }
    if (!hasSchemePrefix(text)) {
        text.insert(0, "http://");
    }
    return encodeAfterHost(std::move(text));
}

CurlUrl parseUrl(std::string_view url) {
    CurlUrl parsed(curl_url());
    // A control character would be dropped or changed somewhere on the way: that would be
    // another address, so such a text is no URL at all.
    if (!parsed || std::any_of(url.begin(), url.end(), isControlCharacter)) {
        return nullptr;
    }
    const std::string text = normaliseUrlText(url);
    if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return nullptr;
    }
    return parsed;
}

// The parser decodes a host's %XX escapes, so "%7F" comes back as a control character: a host
// that could never be put on the wire again.
std::optional<std::string> getHostPart(const CurlUrl& url) {
    std::optional<std::string> host = curlUrlPart(url, CURLUPART_HOST);
    if (host && std::any_of(host->begin(), host->end(), isControlCharacter)) {
        return std::nullopt;
    }
    return host;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// UTF-8 in, ASCII out, whatever the process locale says.
std::optional<std::string> toAsciiHost(const std::string& host) {
    if (isAscii(host)) {
        return host;
    }
    for (const int flags : {IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL, IDN2_NFC_INPUT | IDN2_TRANSITIONAL}) {
        char* ascii = nullptr;
        if (idn2_lookup_u8(reinterpret_cast<const uint8_t*>(host.c_str()),
                           reinterpret_cast<uint8_t**>(&ascii), flags) == IDN2_OK) {
            std::string result(ascii);
            idn2_free(ascii);
            return result;
        }
    }
    return std::nullopt;
}

bool isHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// A label that the URL parser could read as a number (decimal, octal or 0x hex) makes the host a
// possible IPv4 address, which the parser rewrites: such hosts take the full parse.
bool mayBeNumber(std::string_view label) {
    return std::all_of(label.begin(), label.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 'x' ||
               c == 'X';
    });
}

// Four decimal numbers of 0 to 255 without leading zeros: an IPv4 address the parser keeps as is.
bool isDottedQuad(std::string_view host) {
    int parts = 0;
    for (std::size_t from = 0; from <= host.size(); ++parts) {
        const std::size_t dot = std::min(host.find('.', from), host.size());
        const std::string_view part = host.substr(from, dot - from);
        if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0') ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(part)) > 255)
            return false;
        from = dot + 1;
    }
    return parts == 4;
}

bool isPlainPort(std::string_view port) {
    if (port.empty() || port.size() > 5 ||
        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(std::string(port)) <= 65535;
}

// The host of a plain link, or nothing when the link needs the full parse.
std::optional<std::string_view> plainHost(std::string_view url) {
    std::size_t start = 0;
    for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(),
                                                     [](char s, char c) { return s == (c | 0x20); }))
            start = scheme.size();
    }
    if (start == 0 || std::any_of(url.begin(), url.end(), isControlCharacter))
        return std::nullopt;
    const std::size_t end = url.find_first_of(":/?#", start);
    const std::string_view host =
        url.substr(start, end == std::string_view::npos ? url.size() - start : end - start);
    if (host.empty() || !std::all_of(host.begin(), host.end(), isHostNameCharacter) || host.front() == '.' ||
        host.back() == '.' || host.find("..") != std::string_view::npos)
        return std::nullopt;
    const std::string_view last =
        host.substr(host.rfind('.') == std::string_view::npos ? 0 : host.rfind('.') + 1);
    if (mayBeNumber(last) && !isDottedQuad(host))
        return std::nullopt;
    if (end != std::string_view::npos && url[end] == ':') {
        const std::size_t portEnd = url.find_first_of("/?#", end + 1);
        if (!isPlainPort(url.substr(end + 1, portEnd == std::string_view::npos ? std::string_view::npos
                                                                               : portEnd - end - 1)))
            return std::nullopt;
    }
    return host;
}

} // namespace

std::string getLowerUrlHost(std::string_view url) {
    std::string host;
    if (const auto plain = plainHost(url))
        host = *plain;
    else
        host = getUrlHost(url);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return host;
}

std::string getUrlHost(std::string_view url) {
    const CurlUrl parsed = parseUrl(url);
    if (!parsed) {
        return {};
    }
    std::string host = getHostPart(parsed).value_or(std::string());
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    return host;
}

std::string getUrlHostAndPort(std::string_view url) {
    const CurlUrl parsed = parseUrl(url);
    if (!parsed) {
        return {};
    }
    const std::optional<std::string> host = getHostPart(parsed);
    char* port = nullptr;
    if (!host || curl_url_get(parsed.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK ||
        port == nullptr) {
        return host.value_or(std::string());
    }
    std::string result = *host + ":" + port;
    curl_free(port);
    return result;
}

std::string getUrlPathAndParams(std::string_view url) {
    const CurlUrl parsed = parseUrl(url);
    if (!parsed) {
        return {};
    }
    std::string result = curlUrlPart(parsed, CURLUPART_PATH).value_or("/");
    if (result.empty()) {
        result = "/";
    }
    if (const auto query = curlUrlPart(parsed, CURLUPART_QUERY)) {
        result += '?';
        result += *query;
    }
    return result;
}

RequestTarget requestTarget(std::string_view url) {
    RequestTarget target;
    const CurlUrl parsed = parseUrl(url);
    if (!parsed) {
        return target;
    }
    const auto host = getHostPart(parsed);
    if (!host || host->empty()) {
        return target;
    }
    target.host = *host;
    if (target.host.size() >= 2 && target.host.front() == '[' && target.host.back() == ']') {
        target.host = target.host.substr(1, target.host.size() - 2);
    }
    const auto asciiHost = toAsciiHost(*host);
    if (!asciiHost || curl_url_set(parsed.get(), CURLUPART_HOST, asciiHost->c_str(), 0) != CURLUE_OK ||
        curl_url_set(parsed.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK) {
        return target;
    }
    target.url = curlUrlPart(parsed, CURLUPART_URL).value_or(std::string());
    return target;
}

std::string makeRequestUrl(std::string_view url) {
    return requestTarget(url).url;
}

} // namespace bvlc
