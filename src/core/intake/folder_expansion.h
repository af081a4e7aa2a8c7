#pragma once

#include "core/check/link_item.h"
#include "core/check/probe/folder_listing.h"
#include "core/intake/host_support.h"
#include "core/intake/intake_counts.h"
#include "core/intake/link_index.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

using FolderLister = std::function<FolderListing(std::string_view link)>;

// What expanding did, folder by folder.
struct FolderExpansion {
    std::size_t folders = 0;           // folder links listed
    std::size_t files = 0;             // rows their files gave
    std::vector<std::string> failures; // "LINK: why", for folders kept as one row
};

// Appends the listed files as rows (name, size, the folder as their source), skipping those the
// list holds.
IntakeCounts addFolderFiles(std::vector<LinkItem>& list, LinkIndex& index, std::string_view folder,
                            const FolderListing& listing, const HostClassifier& classify);

// Each row whose link is a folder link (pixeldrainListId) becomes its files, in the folder's
// order, at the folder's place: each with its name and size and the folder as its source (page);
// a file the list holds already is skipped. A folder that cannot be listed stays as it was.
FolderExpansion expandFolderLinks(std::vector<LinkItem>& list, LinkIndex& index, const FolderLister& lister,
                                  const HostClassifier& classify);

} // namespace bvlc
