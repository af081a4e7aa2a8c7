#include "core/intake/folder_expansion.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>

namespace bvlc {

namespace {

// Appends the files for which alreadyListed says no, each taken into index as it comes.
template <typename AlreadyListed>
IntakeCounts appendFiles(std::vector<LinkItem>& list, LinkIndex& index, std::string_view folder,
                         const FolderListing& listing, const HostClassifier& classify,
                         const AlreadyListed& alreadyListed) {
    IntakeCounts counts;
    const SharedText page(folder);
    for (const FolderFile& file : listing.files) {
        if (alreadyListed(file.link) || index.contains(list, file.link)) {
            ++counts.alreadyListed;
            continue;
        }
        const HostKnowledge support = classify(file.link);
        LinkItem& item = list.emplace_back();
        item.link = file.link;
        item.supported = support.supported;
        item.unsupported = support.unsupported;
        item.fileName = file.name;
        item.fileSize = file.size;
        item.source.page = page;
        try {
            index.addLast(list);
        } catch (const std::bad_alloc&) {
            list.pop_back();
            throw;
        }
        ++counts.added;
    }
    return counts;
}

// A folder row that was listed, and where its files stand among the files of every folder.
struct ListedFolder {
    std::size_t row;
    std::size_t firstFile;
    std::size_t endFile;
};

} // namespace

IntakeCounts addFolderFiles(std::vector<LinkItem>& list, LinkIndex& index, std::string_view folder,
                            const FolderListing& listing, const HostClassifier& classify) {
    return appendFiles(list, index, folder, listing, classify, [](std::string_view) { return false; });
}

FolderExpansion expandFolderLinks(std::vector<LinkItem>& list, LinkIndex& index, const FolderLister& lister,
                                  const HostClassifier& classify) {
    FolderExpansion expansion;
    // Most lists hold no folder link: they stay as they are, without a second array of their rows
    // (which would double a long list's memory while it is read).
    if (std::none_of(list.begin(), list.end(),
                     [](const LinkItem& row) { return pixeldrainListId(row.link).has_value(); }))
        return expansion;
    // Every folder is listed before a row moves, so that each file is weighed against the whole
    // list: a row holds it already, unless that row is a folder listed before (it is gone), or an
    // earlier folder gave it.
    std::vector<LinkItem> files;
    LinkIndex fileIndex;
    std::vector<ListedFolder> listed;
    std::vector<bool> gone(list.size(), false);
    const auto alreadyListed = [&](std::string_view link) {
        const std::optional<std::size_t> row = index.find(list, link);
        return row && !gone[*row];
    };
    for (std::size_t row = 0; row < list.size(); ++row) {
        const std::string& link = list[row].link;
        if (!pixeldrainListId(link))
            continue;
        const FolderListing listing = lister(link);
        if (listing.failure) {
            expansion.failures.push_back(link + ": " + *listing.failure);
            continue;
        }
        ++expansion.folders;
        gone[row] = true;
        const std::size_t before = files.size();
        expansion.files += appendFiles(files, fileIndex, link, listing, classify, alreadyListed).added;
        for (std::size_t file = before; file < files.size(); ++file)
            files[file].history.addedAt = list[row].history.addedAt;
        listed.push_back(ListedFolder{row, before, files.size()});
    }
    std::vector<LinkItem> expanded;
    expanded.reserve(list.size() - listed.size() + files.size());
    auto folder = listed.begin();
    for (std::size_t row = 0; row < list.size(); ++row) {
        if (folder == listed.end() || folder->row != row) {
            expanded.push_back(std::move(list[row]));
            continue;
        }
        std::move(files.begin() + static_cast<std::ptrdiff_t>(folder->firstFile),
                  files.begin() + static_cast<std::ptrdiff_t>(folder->endFile), std::back_inserter(expanded));
        ++folder;
    }
    list = std::move(expanded);
    index.rebuild(list);
    return expansion;
}

} // namespace bvlc
