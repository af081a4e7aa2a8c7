// Feeds arbitrary link texts to the URL splitting: no text may crash it, a path never carries the
// fragment, and the URL put on the wire names the host that was found.
#include "core/check/url_parts.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const std::string host = bvlc::GetUrlHost(url);
    const std::string path = bvlc::GetUrlPathAndParams(url);
    const std::string request = bvlc::MakeRequestUrl(url);
    Require(path.empty() || path.front() == '/');
    Require(path.find('#') == std::string::npos);
    Require(request.find('#') == std::string::npos);
    if (!request.empty()) {
        // The wire form is a URL of its own: splitting it again finds a host. (Not always the same
        // text: an internationalised name may map to digits that then read as an IPv4 number.)
        Require(!bvlc::GetUrlHost(request).empty());
        Require(!bvlc::MakeRequestUrl(request).empty());
    }
    return 0;
}
