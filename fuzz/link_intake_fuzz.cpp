// Feeds arbitrary bytes, as a link file or a paste, through the input decoding and the link
// intake. Whatever comes in, the decoded text is UTF-8, every row is a trimmed web link taken
// once, and a second intake of the same text adds nothing.
#include "core/check/link_item.h"
#include "core/intake/add_links.h"
#include "core/intake/host_classifier.h"
#include "core/intake/link_index.h"
#include "core/intake/link_text.h"
#include "core/intake/text_decoding.h"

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

void CheckRows(const std::vector<bvlc::TLinkItem>& list, std::size_t lineCount) {
    Require(list.size() <= lineCount);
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
        std::size_t lineCount = 0;
        bvlc::ForEachLine(input, [&](std::string_view) { ++lineCount; });
        std::vector<bvlc::TLinkItem> list;
        bvlc::TLinkIndex index;
        const std::size_t added = bvlc::AddLinksFromText(list, index, input, bvlc::ClassifyLinkHost);
        Require(added == list.size());
        CheckRows(list, lineCount);
        Require(bvlc::AddLinksFromText(list, index, input, bvlc::ClassifyLinkHost) == 0);
    }
    return 0;
}
