#include "core/intake/folder_expansion.h"

#include <algorithm>

namespace bvlc {

IntakeCounts addFolderFiles(std::vector<LinkItem>& list, LinkIndex& index, std::string_view folder,
                            const FolderListing& listing, const HostClassifier& classify) {
    IntakeCounts counts;
    for (const FolderFile& file : listing.files) {
        if (!index.insert(file.link)) {
            ++counts.alreadyListed;
            continue;
        }
        LinkItem item{file.link};
        const HostKnowledge support = classify(file.link);
        item.supported = support.supported;
        item.unsupported = support.unsupported;
        item.fileName = file.name;
        item.fileSize = file.size;
        item.source.page = folder;
        list.push_back(std::move(item));
        ++counts.added;
    }
    return counts;
}

FolderExpansion expandFolderLinks(std::vector<LinkItem>& list, LinkIndex& index, const FolderLister& lister,
                                  const HostClassifier& classify) {
    FolderExpansion expansion;
    // Most lists hold no folder link: they stay as they are, without a second array of their rows
    // (which would double a long list's memory while it is read).
    if (std::none_of(list.begin(), list.end(),
                     [](const LinkItem& row) { return pixeldrainListId(row.link).has_value(); }))
        return expansion;
    std::vector<LinkItem> expanded;
    expanded.reserve(list.size());
    for (LinkItem& row : list) {
        if (!pixeldrainListId(row.link)) {
            expanded.push_back(std::move(row));
            continue;
        }
        const FolderListing listing = lister(row.link);
        if (listing.failure) {
            expansion.failures.push_back(row.link + ": " + *listing.failure);
            expanded.push_back(std::move(row));
            continue;
        }
        ++expansion.folders;
        index.erase(row.link);
        const std::size_t before = expanded.size();
        expansion.files += addFolderFiles(expanded, index, row.link, listing, classify).added;
        for (std::size_t i = before; i < expanded.size(); ++i)
            expanded[i].history.addedAt = row.history.addedAt;
    }
    list = std::move(expanded);
    return expansion;
}

} // namespace bvlc
