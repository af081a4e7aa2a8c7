#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bvlc {

// Where a file went when it was moved out of the way.
struct SetAsideResult {
    std::filesystem::path movedTo; // empty when the file could not be moved
    std::string error;             // why not, when movedTo is empty
};

// Moves `file` to "<name><suffix><stamp>" beside it ("links.bvlist.damaged-20261215-092000"), adding
// "-1", "-2", … when that name is taken, so an earlier file set aside is never replaced.
SetAsideResult setFileAside(const std::filesystem::path& file, std::string_view suffix,
                            std::string_view stamp);

// Sets an SQLite database aside as setFileAside does, and moves the journal, write-ahead log and
// shared-memory files SQLite keeps beside it along with it: a log left behind would be replayed
// into the next file of the old name.
SetAsideResult setDatabaseAside(const std::filesystem::path& file, std::string_view suffix,
                                std::string_view stamp);

// Renames `from` to `to` unless `to` exists (errno is then EEXIST); true when renamed.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The local time as "YYYYMMDD-HHMMSS", for the names of files set aside.
std::string fileNameTimeStamp();

} // namespace bvlc
