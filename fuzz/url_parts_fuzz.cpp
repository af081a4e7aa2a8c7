// Feeds arbitrary link texts to the URL splitting: no text may crash it, a path never carries the
// fragment, and the URL put on the wire names the host that was found.
#include "core/check/http/url_parts.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const std::string host = bvlc::getUrlHost(url);
    const std::string path = bvlc::getUrlPathAndParams(url);
    const std::string request = bvlc::makeRequestUrl(url);
    require(path.empty() || path.front() == '/');
    require(path.find('#') == std::string::npos);
    require(request.find('#') == std::string::npos);
    if (!request.empty()) {
        // The wire form is a URL of its own: splitting it again finds a host. (Not always the same
        // text: an internationalised name may map to digits that then read as an IPv4 number.)
        require(!bvlc::getUrlHost(request).empty());
        require(!bvlc::makeRequestUrl(request).empty());
    }
    return 0;
}
