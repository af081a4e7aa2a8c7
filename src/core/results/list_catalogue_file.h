#pragma once

#include "core/platform/atomic_file.h"
#include "core/results/list_catalogue.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace bvlc {

// The named lists, their schedules and the list last shown, beside their stores in the data
// folder:
//   {"format": 1, "shown": "Forum A",
//    "lists": [{"name": "Links", "file": "results.db", "schedule": "off"}, …]}
// Schedules are listScheduleWord's words. The window and bvlc-check --watched read it.
inline constexpr std::string_view ListCatalogueFileName = "lists.json";
inline constexpr int ListCatalogueFormat = 1;

enum class ListCatalogueOutcome {
    Restored, // the lists as they were
    NoFile,   // none yet: the one first list, in the store earlier versions kept
    Damaged,  // not ours, cut short or a newer format: set aside; the stores found come back as lists
};

struct ListCatalogueLoad {
    ListCatalogue catalogue;
    ListCatalogueOutcome outcome = ListCatalogueOutcome::NoFile;
    std::filesystem::path setAsidePath; // where a damaged file went
    std::string detail;                 // English, for the log
};

// `dataFolder` / ListCatalogueFileName.
std::filesystem::path listCataloguePathIn(const std::filesystem::path& dataFolder);

// Never fails: whatever is wrong gives lists that work, and says why.
ListCatalogueLoad loadListCatalogue(const std::filesystem::path& dataFolder);

// Replaces the lists file atomically.
FileWriteResult saveListCatalogue(const std::filesystem::path& dataFolder, const ListCatalogue& catalogue);

// The list's results store.
std::filesystem::path listStorePath(const std::filesystem::path& dataFolder, const WatchedList& list);

// Deletes a removed list's store with its write-ahead log; empty when it went (or was never made),
// otherwise why not.
std::string deleteListStore(const std::filesystem::path& dataFolder, const WatchedList& list);

} // namespace bvlc
