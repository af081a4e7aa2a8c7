#pragma once

#include "core/check/http/curl_transfer.h"

#include <string>

namespace bvlc {

// The browser-like header block of our POST requests; false when the list could not be built.
bool buildPostHeaders(CurlList& headers, const std::string& requestUrl);

} // namespace bvlc
