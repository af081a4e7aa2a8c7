#pragma once

#include "core/check/link_item.h"
#include "core/platform/atomic_file.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bvlc {

// The list with its results, kept in the data folder between runs.
inline constexpr std::string_view KeptListFileName = "links.bvlist";

// `dataFolder` / KeptListFileName; empty when no data folder is known.
std::filesystem::path keptListPathIn(const std::filesystem::path& dataFolder);

// Damaged files are moved aside as "links.bvlist.damaged-<date-time>".
inline constexpr std::string_view KeptListSetAsideSuffix = ".damaged-";

enum class KeptListOutcome {
    Restored,     // the rows are back (maybe none)
    NoList,       // no file yet: nothing to tell the user
    Damaged,      // damaged or cut short: set aside, the list starts empty
    NewerVersion, // written by a newer program: set aside, the list starts empty
    Unreadable,   // could not be read (permissions, a folder in its place): set aside if possible
};

struct KeptListLoad {
    std::vector<LinkItem> rows;
    KeptListOutcome outcome = KeptListOutcome::NoList;
    std::filesystem::path setAsidePath; // where the unusable file went; empty if it could not move
    std::string detail;                 // English, for the log: what was wrong, and any move error

    // True once for each unusable file: it has been moved away, so the next start finds none.
    bool needsTelling() const {
        return outcome != KeptListOutcome::Restored && outcome != KeptListOutcome::NoList;
    }
};

// Reads the kept list. Never fails: whatever is wrong yields an empty list and says why. A window
// shows one message when needsTelling() (the file is gone by the next start) and logs Detail.
// Plain blocking I/O: 100 000 rows take tens of milliseconds, so the GUI thread may call it.
KeptListLoad loadKeptList(const std::filesystem::path& file);

// Replaces the kept list atomically; on failure the previous one stays as it was.
FileWriteResult saveKeptList(const std::filesystem::path& file, const std::vector<LinkItem>& rows);

// Removes the kept list (File → New list). A missing file is no error.
FileWriteResult clearKeptList(const std::filesystem::path& file);

} // namespace bvlc
