#pragma once

#include "core/check/probe/inet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Folder links whose host lists a public folder's files through a public API: Pixeldrain's
// lists (pixeldrain.com/l/ID, answered by /api/list/ID with each file's id, name and size). A
// MEGA folder is checked as one row by its own probe instead.
namespace bvlc {

// Where Pixeldrain is asked and where its file links point; BVLC_PIXELDRAIN_URL replaces it.
std::string pixeldrainBaseUrl();

// The list's id of a Pixeldrain list link; nothing for any other link.
std::optional<std::string> pixeldrainListId(std::string_view link);

struct FolderFile {
    std::string link; // the file's own link: <base>/u/ID
    std::string name;
    std::int64_t size = 0;

    friend bool operator==(const FolderFile&, const FolderFile&) = default;
};

struct FolderListing {
    std::vector<FolderFile> files;
    std::optional<std::string> failure; // why the folder gave no files: "HTTP 404", "not a listing"
};

// The files of a listing answer; a file without an id is left out.
FolderListing pixeldrainListing(std::string_view answer, std::string_view baseUrl);

// Asks the host for the folder's files (at most MaxDownloadSize of answer).
FolderListing listFolder(std::string_view link, const RequestOptions& options = {});

} // namespace bvlc
