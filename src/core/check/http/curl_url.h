#pragma once

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

namespace bvlc {

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// libcurl's URL parser handle, owned.
using CurlUrl = std::unique_ptr<CURLU, CurlUrlCleanup>;

// One part of a parsed URL as a value; nothing when the URL has no such part.
std::optional<std::string> curlUrlPart(const CurlUrl& url, CURLUPart part);

} // namespace bvlc
