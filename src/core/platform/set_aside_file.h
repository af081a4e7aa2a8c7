#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bvlc {

// Where a file went when it was moved out of the way.
struct TSetAsideResult {
    std::filesystem::path MovedTo; // empty when the file could not be moved
    std::string Error;             // why not, when MovedTo is empty
};

// Moves `file` to "<name><suffix><stamp>" beside it ("links.bvlist.damaged-20261215-092000"), adding
// "-1", "-2", … when that name is taken, so an earlier file set aside is never replaced.
TSetAsideResult SetFileAside(const std::filesystem::path& file, std::string_view suffix,
                             std::string_view stamp);

// Renames `from` to `to` unless `to` exists (errno is then EEXIST); true when renamed.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The local time as "YYYYMMDD-HHMMSS", for the names of files set aside.
std::string FileNameTimeStamp();

} // namespace bvlc
