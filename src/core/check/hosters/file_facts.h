#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bvlc {

// What an answer's headers and its link say about the file, on any host.
struct FileFacts {
    std::string name; // Content-Disposition's, else the link's last path segment when it has an extension
    std::optional<std::int64_t> size; // Content-Range's total, else Content-Length
};

FileFacts fileFactsOf(std::string_view link, std::string_view rawHeaders, std::int64_t contentLength);

// The link's path ends in a file name with an extension of an archive, video, audio, image,
// document or program ("/x/setup.exe", "/a.part1.rar").
bool pathNamesFile(std::string_view link);

} // namespace bvlc
