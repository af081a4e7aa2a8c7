#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bvlc {

// How a file write ended: an empty Error means the file is in place.
struct FileWriteResult {
    std::string error;  // "<what failed> <path>: <errno text>", for the log
    std::string reason; // the errno text alone: for the user, who never saw the temporary file

    bool ok() const { return error.empty(); }
};

// Replaces `path` with `bytes` so that a reader, or the next start after a power cut, sees either
// the old file or the whole new one: a new file beside it, flushed to disk, then renamed over.
// On any failure the old file is left as it was and no temporary file stays behind.
// A file that is replaced keeps its permissions (a private 600 stays private).
FileWriteResult writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that writes into `folder` left behind when their process was
// killed mid-write (their process no longer runs); returns how many went.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& folder);

} // namespace bvlc
