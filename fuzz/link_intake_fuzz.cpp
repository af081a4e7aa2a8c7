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

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A line may hold any number of links, so the count of rows has no bound but the text's length.
void CheckRows(const std::vector<bvlc::TLinkItem>& list, std::size_t textSize) {
    Require(list.size() <= textSize);
    std::set<std::string_view> seen;
    for (const bvlc::TLinkItem& row : list) {
        Require(bvlc::HasWebScheme(row.Link));
        Require(bvlc::TrimLinkLine(row.Link) == row.Link);
        Require(seen.insert(row.Link).second);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bvlc::DecodeLinkFileText(bytes);
    Require(bvlc::IsValidUtf8(text));

    // The raw bytes too, as a paste that was never decoded.
    for (const std::string_view input : {std::string_view(text), std::string_view(bytes)}) {
        std::vector<bvlc::TLinkItem> list;
        bvlc::TLinkIndex index;
        const bvlc::TIntakeCounts first = bvlc::AddLinksFromText(list, index, input, bvlc::ClassifyLinkHost);
        Require(!first.OutOfMemory && first.Added == list.size());
        CheckRows(list, input.size());
        // Again: every link is found once more, and all of them are listed already.
        const bvlc::TIntakeCounts again = bvlc::AddLinksFromText(list, index, input, bvlc::ClassifyLinkHost);
        Require(again.Added == 0 && again.AlreadyListed == first.Added + first.AlreadyListed);
    }
    return 0;
}
