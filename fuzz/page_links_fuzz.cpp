// Feeds arbitrary bytes as a web page through the link grabber, and each link's last segment and
// the bytes themselves through the part-name reader. Whatever the page holds, its links are
// absolute http or https addresses, each once, no more than the page has bytes; a part has a
// package name and a number within the bound.
#include "core/intake/page_links.h"
#include "core/package/archive_part.h"
#include "core/text/ascii_case.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkPart(std::string_view name) {
    if (const std::optional<bvlc::ArchivePart> part = bvlc::archivePartOfName(name)) {
        require(!part->package.empty() && part->package.size() <= name.size() + 4);
        require(part->number <= 9999 + 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    checkPart(html);
    const std::vector<std::string> links = bvlc::linksOfPage(html, "https://forum.example/t/1/index.html");
    require(links.size() <= size);
    std::set<std::string_view> seen;
    for (const std::string& link : links) {
        // A link of the text keeps the letter case it was written in.
        const std::string scheme = bvlc::asciiLower(std::string_view(link).substr(0, 8));
        require(scheme.starts_with("http://") || scheme.starts_with("https://"));
        require(seen.insert(link).second);
        checkPart(link.substr(link.rfind('/') + 1));
    }
    return 0;
}
