#include "core/intake/add_links.h"

#include "core/intake/link_text.h"

namespace bvlc {

std::size_t AddLinksFromText(std::vector<TLinkItem>& list, TLinkIndex& index, std::string_view text,
                             const HostClassifier& classify) {
    std::size_t added = 0;
    ForEachLine(text, [&](std::string_view line) {
        const std::string_view candidate = TrimLinkLine(line);
        if (!HasWebScheme(candidate) || index.Contains(candidate))
            return;
        const THostSupport support = classify(candidate);
        TLinkItem item;
        item.Link = std::string(candidate);
        item.Supported = support.Supported;
        item.Unsupported = support.Unsupported;
        index.Insert(item.Link);
        list.push_back(std::move(item));
        ++added;
    });
    return added;
}

} // namespace bvlc
