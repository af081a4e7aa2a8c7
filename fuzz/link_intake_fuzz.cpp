// Feeds arbitrary bytes, as a link file or a paste, through the input decoding and the link
// intake. Whatever comes in, the decoded text is UTF-8, every row is a trimmed web link taken
// once, and a second intake of the same text adds nothing.
#include "core/check/link_item.h"
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "core/intake/link_index.h"
#include "core/intake/link_text.h"
#include "core/text/text_decoding.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A line may hold any number of links, so the count of rows has no bound but the text's length.
void checkRows(const std::vector<bvlc::LinkItem>& list, std::size_t textSize) {
    require(list.size() <= textSize);
    std::set<std::string_view> seen;
    for (const bvlc::LinkItem& row : list) {
        require(bvlc::hasWebScheme(row.link));
        require(bvlc::trimLinkLine(row.link) == row.link);
        require(seen.insert(row.link).second);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bvlc::decodeLinkFileText(bytes);
    require(bvlc::isValidUtf8(text));

    // The raw bytes too, as a paste that was never decoded.
    for (const std::string_view input : {std::string_view(text), std::string_view(bytes)}) {
        std::vector<bvlc::LinkItem> list;
        bvlc::LinkIndex index;
        const bvlc::IntakeCounts first = bvlc::addLinksFromText(list, index, input, bvlc::classifyLinkHost);
        require(!first.outOfMemory && first.added == list.size());
        checkRows(list, input.size());
        // Again: every link is found once more, and all of them are listed already.
        const bvlc::IntakeCounts again = bvlc::addLinksFromText(list, index, input, bvlc::classifyLinkHost);
        require(again.added == 0 && again.alreadyListed == first.added + first.alreadyListed);
    }
    return 0;
}
