#pragma once

#include "core/check/link_item.h"
#include "core/results/stored_check.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace bvlc {

class PackedRows;

// The results store: one SQLite file in write-ahead-log mode, "results.db" in the data folder,
// or the file given to bvlc-check --state / BvLinkChecker --state. application_id 0x42564C52
// ("BVLR") and user_version (the schema version) tell it from other SQLite files. Two tables:
//   links(position INTEGER, link TEXT PRIMARY KEY, added_at, checked_at, status, verdict,
//         decided, cause, reason, evidence, file_name, file_size, host_support, hoster,
//         last_ok_at, previous_verdict, verdict_changed_at, http_status)
//   checks(link, number, checked_at, verdict, status, http_status, reason, evidence, run_start)
// Moments are Unix seconds (UTC); verdicts, causes and host support are the words bvlc-check
// prints ("dead", "timed_out", "supported"), never enum numbers; `decided` is 1 when a hoster's
// rules decided `verdict`; `http_status` is the status the server answered (0: none), which
// `status` differs from where a header rule counts the answer as dead. Rows are read in
// `position` order. `checks` holds a record of each check (a row written with another
// checked_at), bounded per link as stored_check.h says, and leaves with its row (a row moved to
// another list, or put back by Undo, brings its records along: exportChecks, importChecks). A store of
// schema 1 gains `http_status` (0) when it is opened, one of schema 1 or 2 the checks table,
// begun with each checked row's last check.
inline constexpr std::string_view ResultsStoreFileName = "results.db";
inline constexpr std::int32_t ResultsStoreApplicationId = 0x42564C52;
inline constexpr std::int32_t ResultsStoreSchemaVersion = 3;

// `dataFolder` / ResultsStoreFileName; empty when no data folder is known.
std::filesystem::path resultsStorePathIn(const std::filesystem::path& dataFolder);

// What went wrong with one step on the store.
enum class StoreFault {
    None,
    Locked,   // another process holds the store beyond the wait
    Damaged,  // not a database, cut short, or our table in another shape
    Newer,    // written by a newer schema version
    Foreign,  // another program's SQLite file
    Unusable, // cannot be opened, created or written: permissions, read-only folder, full disk
};

struct StoreStep {
    StoreFault fault = StoreFault::None;
    std::string detail; // English, for the log and the message: what SQLite or the system said

    bool ok() const { return fault == StoreFault::None; }
};

// A row and its place in the list.
struct StoredRow {
    std::int64_t position = 0;
    LinkItem item;
};

// A link's check records: what its row takes along into another list, and back on Undo.
struct LinkChecks {
    std::string link;
    std::vector<StoredCheck> checks; // oldest first
};

// One open connection to a results store. Moves between threads, but serves one at a time.
class ResultsStore {
public:
    struct Opening {
        std::unique_ptr<ResultsStore> store; // set when the step is ok
        StoreStep step;
    };
    // Opens the store, creating the file and its table when missing; `lockWait` is how long a
    // step waits for another process's lock.
    static Opening open(const std::filesystem::path& file, std::chrono::milliseconds lockWait);
    // Opens an existing store only to read it, taking it as it is on disk (no lock, no log of its
    // own): for a store in a folder that cannot be written. It must not be written to.
    static Opening openToRead(const std::filesystem::path& file);

    ~ResultsStore();
    ResultsStore(const ResultsStore&) = delete;
    ResultsStore& operator=(const ResultsStore&) = delete;

    struct Reading {
        std::vector<StoredRow> rows; // in list order
        StoreStep step;
    };
    Reading readRows();
    struct CheckReading {
        std::vector<StoredCheck> checks; // oldest first
        StoreStep step;
    };
    // The checks the store keeps of `link`; none for a link it does not hold, and none from a
    // store of an earlier schema opened only to read.
    CheckReading readChecks(std::string_view link);
    // The check records of each of `links` the store has any of, in the order asked.
    struct ChecksExport {
        std::vector<LinkChecks> links;
        StoreStep step;
    };
    ChecksExport exportChecks(std::span<const std::string> links);
    // Each link's records become those given, in one transaction, for the links whose row the
    // store holds (the others are left out: records leave with their row). They are bounded as
    // the store bounds its own; one whose number is not above the one before it is left out.
    StoreStep importChecks(std::span<const LinkChecks> links);
    // The most pages the file may grow to: how the tests make a nearly full disk.
    StoreStep limitPagesForTests(std::int64_t pages);

    // Inserts the rows or updates those of the same link, in one transaction. When the disk is
    // full, the rows that still fit are written in small transactions, in order, and the failed
    // step says how many of them were kept ("… 1234 of 5000 rows kept").
    StoreStep writeRows(const PackedRows& rows);
    StoreStep writeRows(const std::vector<StoredRow>& rows);
    // The store holds exactly `rows` afterwards, positioned as given, in one transaction; rows it
    // already holds so are not written again.
    StoreStep replaceRows(const std::vector<LinkItem>& rows);

private:
    struct Connection;
    explicit ResultsStore(std::unique_ptr<Connection> connection);
    // Deletes the stored rows whose link is not among `rows`.
    StoreStep removeRowsNotIn(const std::vector<LinkItem>& rows, const std::vector<StoredRow>& stored);
    struct Attempt {
        StoreStep step;
        int code = 0; // SQLite's code of the failure
    };
    Attempt writeRowsAtOnce(const PackedRows& rows);

    std::unique_ptr<Connection> m_connection;
};

} // namespace bvlc
