#pragma once

#include "core/check/http/private_address.h"
#include "core/check/probe/inet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// The most of a page that is read for its links; a larger page is refused whole.
inline constexpr std::size_t MaxLinkPageBytes = std::size_t{8} << 20;

struct PageFetchOptions {
    RequestOptions request;
    std::size_t maxBytes = MaxLinkPageBytes;
    // A public page may not lead into the local network; a page given there is the user's own.
    PrivateAddressRule privateAddresses = PrivateAddressRule::RefuseAfterPublic;
};

struct FetchedPage {
    std::string html;
    std::string url; // where the page came from after its redirects: the base of relative links
    // Set when there is no page to read links from, and says why: "HTTP 404", "timed out",
    // "too big (more than 8 MiB)", "not an HTML page (image/png)", "blocked: a bot check answered",
    // "a redirect into the local network was refused", "too many redirects".
    std::optional<std::string> failure;
};

// GETs an HTML page as a link's probe would reach it: TLS verified, redirects to http and https
// followed by hand (at most 10), each address judged by the private-address rule, the whole
// call bounded by the request's time-out, and a bot wall told as one.
FetchedPage fetchPage(std::string_view url, const PageFetchOptions& options = {});

} // namespace bvlc
