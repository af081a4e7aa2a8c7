#include "core/intake/folder_expansion.h"

namespace bvlc {

FolderExpansion expandFolderLinks(std::vector<LinkItem>& list, LinkIndex& index, const FolderLister& lister,
                                  const HostClassifier& classify) {
    FolderExpansion expansion;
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
        for (const FolderFile& file : listing.files) {
            if (!index.insert(file.link))
                continue;
            LinkItem item{file.link};
            const HostKnowledge support = classify(file.link);
            item.supported = support.supported;
            item.unsupported = support.unsupported;
            item.fileName = file.name;
            item.fileSize = file.size;
            item.source.page = row.link;
            item.history.addedAt = row.history.addedAt;
            expanded.push_back(std::move(item));
            ++expansion.files;
        }
    }
    list = std::move(expanded);
    return expansion;
}

} // namespace bvlc
