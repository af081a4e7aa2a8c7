#include "core/check/http/curl_url.h"

namespace bvlc {

std::optional<std::string> curlUrlPart(const CurlUrl& url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url.get(), part, &value, 0) != CURLUE_OK || value == nullptr)
        return std::nullopt;
    std::string copy(value);
    curl_free(value);
    return copy;
}

} // namespace bvlc
