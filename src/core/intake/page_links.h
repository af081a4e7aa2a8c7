#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// The web links of an HTML page, in page order and each once: the values of href and src
// attributes, their character references decoded and relative ones resolved against the page's
// address (or its <base href>), and the http:// and https:// links anywhere in its text. Links to
// the page itself (its anchors) and to anything but http and https are left out. Comments are
// skipped; the cost is linear in the page.
std::vector<std::string> linksOfPage(std::string_view html, std::string_view pageUrl);

} // namespace bvlc
