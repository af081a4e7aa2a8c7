#include "core/check/check_record.h"
#include "core/platform/sqlite_handle.h"
#include "core/results/kept_list_file.h"
#include "core/results/results_store.h"
#include "core/results/results_store_start.h"
#include "core/results/results_writer.h"
#include "results_rows.h"
#include "support/file_text.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace bvlc {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

StoreTime At(std::int64_t seconds) {
    return StoreTime(std::chrono::seconds(seconds));
}

// Every field set, and each row different, so that a field lost or swapped shows.
std::vector<TLinkItem> FullRows() {
    std::vector<TLinkItem> rows = test::ManyRows(12);
    rows[1].DecidedVerdict = TLinkVerdict::Unavailable;
    rows[1].Reason = "premium-only";
    rows[1].Evidence = "rule premium: \"Premium members only\"";
    rows[1].FileName = "Disc 1 – ünïcode.rar";
    rows[1].Hoster = "files.example.net";
    rows[2].DecidedVerdict = TLinkVerdict::Dead;
    rows[2].Reason = "deleted";
    // No status, but a verdict with its reason (a MEGA link without access): it counts all the same.
    rows[8].Result = link_status::Unchecked;
    rows[8].DecidedVerdict = TLinkVerdict::TryLater;
    rows[8].Reason = "no-access";
    rows[8].Hoster = "mega.nz";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LinkHistory& history = rows[i].History;
        history.addedAt = At(1'700'000'000 + static_cast<std::int64_t>(i));
        if (i % 4 == 0)
            continue; // never checked: the moments stay empty
        history.checkedAt = At(1'800'000'000 + static_cast<std::int64_t>(i));
        history.lastOkAt = At(1'790'000'000);
        history.previousVerdict = i % 2 == 0 ? TLinkVerdict::Ok : TLinkVerdict::TimedOut;
        history.verdictChangedAt = At(1'795'000'000);
    }
    rows[3].History.previousVerdict.reset();
    return rows;
}

// Causes come back as the cause their key names; rows of "other" causes keep theirs.
std::vector<TLinkItem> ItemsOf(const std::vector<StoredRow>& rows) {
    std::vector<TLinkItem> items;
    for (const StoredRow& row : rows)
        items.push_back(row.item);
    return items;
}

std::unique_ptr<ResultsStore> OpenStore(const fs::path& file) {
    ResultsStore::Opening opening = ResultsStore::open(file, 100ms);
    EXPECT_TRUE(opening.step.ok()) << opening.step.detail;
    return std::move(opening.store);
}

// A connection of its own, as another process would hold.
SqliteConnection OtherConnection(const fs::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return SqliteConnection(raw);
}

void Execute(const SqliteConnection& db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
}

std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ResultsStoreTest : public ::testing::Test {
protected:
    test::TempEnvironment environment_;
    fs::path folder_ = environment_.root() / "data";
    fs::path file_ = folder_ / "results.db";
};

TEST_F(ResultsStoreTest, EveryFieldComesBackInListOrder) {
    const std::vector<TLinkItem> rows = FullRows();
    {
        auto store = OpenStore(file_);
        ASSERT_TRUE(store->replaceRows(rows).ok());
    }
    auto store = OpenStore(file_);
    const ResultsStore::Reading reading = store->readRows();
    ASSERT_TRUE(reading.step.ok()) << reading.step.detail;
    EXPECT_EQ(ItemsOf(reading.rows), rows);
}

TEST_F(ResultsStoreTest, WrittenRowsUpdateTheirLinkAndKeepWhenItWasAdded) {
    auto store = OpenStore(file_);
    std::vector<TLinkItem> rows = FullRows();
    ASSERT_TRUE(store->replaceRows(rows).ok());
    TLinkItem changed = rows[5];
    changed.Result = 404;
    changed.History.addedAt.reset(); // a writer that does not know it
    TLinkItem added = test::ResultRow("https://new.example.org/x", 200);
    ASSERT_TRUE(store->writeRows({{5, changed}, {100, added}}).ok());

    const std::vector<TLinkItem> read = ItemsOf(store->readRows().rows);
    ASSERT_EQ(read.size(), rows.size() + 1);
    EXPECT_EQ(read[5].Result, 404);
    EXPECT_EQ(read[5].History.addedAt, rows[5].History.addedAt);
    EXPECT_EQ(read.back().Link, added.Link);
}

// A replace writes only the rows an edit touched; whatever the edit, the store ends up holding
// exactly the new list, in its order, every field as given.
TEST_F(ResultsStoreTest, ReplacingTheListLeavesExactlyTheNewList) {
    using Rows = std::vector<TLinkItem>;
    const Rows rows = FullRows();
    const struct {
        const char* edit;
        std::function<Rows(Rows)> apply;
    } edits[] = {
        {"rows dropped at both ends", [](Rows list) { return Rows(list.begin() + 3, list.begin() + 6); }},
        {"a row added at the end",
         [](Rows list) {
             list.push_back(test::ResultRow("https://new.example.org/x", 200));
             return list;
         }},
        {"a row added at the top",
         [](Rows list) {
             list.insert(list.begin(), test::ResultRow("https://new.example.org/y", 404));
             return list;
         }},
        {"a row moved up",
         [](Rows list) {
             std::rotate(list.begin() + 2, list.begin() + 7, list.begin() + 8);
             return list;
         }},
        {"reversed", [](Rows list) { return Rows(list.rbegin(), list.rend()); }},
        {"a result and a reason changed in place",
         [](Rows list) {
             list[4].Result = 410;
             list[1].Reason = "deleted";
             list[8].DecidedVerdict.reset();
             return list;
         }},
        {"emptied", [](Rows) { return Rows(); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.edit);
        fs::remove(file_);
        auto store = OpenStore(file_);
        ASSERT_TRUE(store->replaceRows(rows).ok());
        const Rows edited = edit.apply(rows);
        ASSERT_TRUE(store->replaceRows(edited).ok());
        const ResultsStore::Reading reading = store->readRows();
        ASSERT_TRUE(reading.step.ok()) << reading.step.detail;
        EXPECT_EQ(ItemsOf(reading.rows), edited);
        for (std::size_t i = 0; i < reading.rows.size(); ++i)
            EXPECT_EQ(reading.rows[i].position, static_cast<std::int64_t>(i));
    }
}

// A hand-edited row with words this version does not know loses only those words.
TEST_F(ResultsStoreTest, UnknownWordsInARowAreReadLeniently) {
    OpenStore(file_);
    const SqliteConnection other = OtherConnection(file_);
    Execute(other, "INSERT INTO links(position, link, status, verdict, decided, cause, previous_verdict) "
                   "VALUES(0, 'https://example.org/a', 200, 'splendid', 1, 'gremlins', 'meh')");
    auto store = OpenStore(file_);
    const std::vector<TLinkItem> read = ItemsOf(store->readRows().rows);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].DecidedVerdict);
    EXPECT_EQ(read[0].Cause, TFailureCause::Other);
    EXPECT_FALSE(read[0].History.previousVerdict);
    EXPECT_EQ(read[0].Result, 200);
}

// ---- start: migration, files that cannot be used, locks

TEST_F(ResultsStoreTest, FirstStartMovesTheKeptListIntoANewStoreAndKeepsTheOldFile) {
    const fs::path keptList = KeptListPathIn(folder_);
    fs::create_directories(folder_);
    const std::vector<TLinkItem> rows = test::ManyRows(50);
    ASSERT_TRUE(SaveKeptList(keptList, rows).ok());
    const std::string oldBytes = test::ReadWholeFile(keptList);

    const StoreStart start = StartResultsStore(file_, keptList, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::Migrated) << start.detail;
    EXPECT_EQ(start.rows, rows);
    EXPECT_FALSE(fs::exists(keptList));
    ASSERT_TRUE(start.keptListAside.filename().string().starts_with("links.bvlist.migrated-"));
    EXPECT_TRUE(test::ReadWholeFile(start.keptListAside) == oldBytes);

    const StoreStart next = StartResultsStore(file_, keptList, 100ms);
    EXPECT_EQ(next.outcome, StoreStartOutcome::Restored);
    EXPECT_EQ(next.rows, rows);
}

// The store wins once it exists: an old list that turns up later is left alone.
TEST_F(ResultsStoreTest, AnExistingStoreIsNeverFilledFromAKeptList) {
    ASSERT_EQ(StartResultsStore(file_, {}, 100ms).outcome, StoreStartOutcome::Created);
    const fs::path keptList = KeptListPathIn(folder_);
    ASSERT_TRUE(SaveKeptList(keptList, test::ManyRows(3)).ok());
    const StoreStart start = StartResultsStore(file_, keptList, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::Restored);
    EXPECT_TRUE(start.rows.empty());
    EXPECT_TRUE(fs::exists(keptList));
}

struct UnusableFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    StoreFault fault;
    const char* setAsidePrefix;
};

void PrintTo(const UnusableFile& file, std::ostream* out) {
    *out << file.name;
}

class UnusableStoreTest : public ResultsStoreTest, public ::testing::WithParamInterface<UnusableFile> {};

// Never written over: the file moves aside with its bytes, and a new, working store begins.
TEST_P(UnusableStoreTest, IsSetAsideOnceAndANewStoreBegins) {
    fs::create_directories(folder_);
    GetParam().make(file_);
    const std::string bytes = test::ReadWholeFile(file_);
    // A name already taken by an earlier file set aside is not taken again.
    const StoreStart start = StartResultsStore(file_, {}, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::SetAside) << start.detail;
    EXPECT_EQ(start.fault, GetParam().fault);
    EXPECT_TRUE(start.needsTelling());
    EXPECT_FALSE(start.detail.empty());
    ASSERT_TRUE(start.setAsidePath.filename().string().starts_with(GetParam().setAsidePrefix))
        << start.setAsidePath;
    EXPECT_TRUE(test::ReadWholeFile(start.setAsidePath) == bytes) << "the file set aside is as it was";

    auto store = OpenStore(file_);
    ASSERT_TRUE(store->replaceRows(test::ManyRows(2)).ok());
    const StoreStart next = StartResultsStore(file_, {}, 100ms);
    EXPECT_EQ(next.outcome, StoreStartOutcome::Restored);
    EXPECT_EQ(next.rows.size(), 2u);
}

void FillStore(const fs::path& file, std::size_t rows) {
    auto store = OpenStore(file);
    ASSERT_TRUE(store->replaceRows(test::ManyRows(rows)).ok());
    store.reset();
    // Everything into the main file, so that cutting it cuts rows.
    const SqliteConnection other = OtherConnection(file);
    Execute(other, "PRAGMA wal_checkpoint(TRUNCATE)");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStoreTest,
    ::testing::Values(UnusableFile{"not a database",
                                   [](const fs::path& file) { WriteBytes(file, std::string(5000, 'x')); },
                                   StoreFault::Damaged, "results.db.damaged-"},
                      UnusableFile{"cut short",
                                   [](const fs::path& file) {
                                       FillStore(file, 3000);
                                       fs::resize_file(file, fs::file_size(file) / 2);
                                   },
                                   StoreFault::Damaged, "results.db.damaged-"},
                      UnusableFile{"newer schema",
                                   [](const fs::path& file) {
                                       FillStore(file, 1);
                                       Execute(OtherConnection(file), "PRAGMA user_version = 2");
                                   },
                                   StoreFault::Newer, "results.db.newer-"},
                      UnusableFile{"another program's database",
                                   [](const fs::path& file) {
                                       Execute(OtherConnection(file),
                                               "CREATE TABLE notes(id INTEGER, text TEXT)");
                                   },
                                   StoreFault::Foreign, "results.db.foreign-"},
                      UnusableFile{"our table in another shape",
                                   [](const fs::path& file) {
                                       FillStore(file, 1);
                                       Execute(OtherConnection(file), "ALTER TABLE links DROP COLUMN hoster");
                                   },
                                   StoreFault::Damaged, "results.db.damaged-"}),
    [](const auto& testCase) {
        std::string name = testCase.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::erase(name, '\'');
        return name;
    });

TEST_F(ResultsStoreTest, ASecondDamagedStoreIsSetAsideUnderAFreeName) {
    fs::create_directories(folder_);
    std::vector<fs::path> setAside;
    for (int round = 0; round < 2; ++round) {
        WriteBytes(file_, "not a store " + std::to_string(round) + std::string(4000, 'x'));
        const StoreStart start = StartResultsStore(file_, {}, 100ms);
        ASSERT_EQ(start.outcome, StoreStartOutcome::SetAside);
        setAside.push_back(start.setAsidePath);
    }
    EXPECT_NE(setAside[0], setAside[1]);
    EXPECT_EQ(NamesStartingWith(folder_, "results.db.damaged-").size(), 2u);
}

TEST_F(ResultsStoreTest, AStoreHeldByAnotherProcessIsReportedInUseAndLeftAlone) {
    FillStore(file_, 5);
    SqliteConnection other = OtherConnection(file_);
    Execute(other, "PRAGMA locking_mode = EXCLUSIVE");
    Execute(other, "BEGIN EXCLUSIVE");
    const StoreStart start = StartResultsStore(file_, {}, 20ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::InUse) << start.detail;
    EXPECT_FALSE(start.writable());
    EXPECT_TRUE(NamesStartingWith(folder_, "results.db.").empty()) << "nothing set aside";
    other.reset();
    EXPECT_EQ(StartResultsStore(file_, {}, 20ms).rows.size(), 5u);
}

TEST_F(ResultsStoreTest, AFolderThatCannotHoldTheStoreIsUnusable) {
    const fs::path blocked = environment_.root() / "blocked";
    WriteBytes(blocked, "a file where the folder should be");
    const StoreStart start = StartResultsStore(blocked / "results.db", {}, 20ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::Unusable);
    EXPECT_FALSE(start.detail.empty());
}

// ---- the writer

class ResultsWriterTest : public ResultsStoreTest {
protected:
    std::vector<TLinkItem> Stored() { return StartResultsStore(file_, {}, 100ms).rows; }

    std::mutex mutex_;
    std::vector<StoreStep> changes_;
    std::function<void(const StoreStep&)> Recorder() {
        return [this](const StoreStep& step) {
            const std::lock_guard lock(mutex_);
            changes_.push_back(step);
        };
    }
};

TEST_F(ResultsWriterTest, WritesTheListAndTheResultsThatFollowIt) {
    ResultsWriter writer(file_);
    std::vector<TLinkItem> rows = test::ManyRows(20);
    writer.replaceAll(rows);
    rows[3].Result = 410;
    rows[7].History.checkedAt = At(1'800'000'000);
    writer.storeRows({{3, rows[3]}});
    writer.storeRows({{7, rows[7]}});
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(Stored(), rows);
}

// A list queued after results holds them already; the results before it are not written over it.
TEST_F(ResultsWriterTest, AWholeListQueuedLaterWins) {
    ResultsWriter writer(file_);
    std::vector<TLinkItem> rows = test::ManyRows(5);
    writer.storeRows({{0, test::ResultRow("https://gone.example.org/", 200)}});
    writer.replaceAll(rows);
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(Stored(), rows);
}

// Nothing is lost while the store cannot be written; the failure is told once, and the recovery.
TEST_F(ResultsWriterTest, KeepsResultsWhileTheStoreIsUnwritableAndWritesThemLater) {
    const fs::path blocked = environment_.root() / "blocked";
    WriteBytes(blocked, "a file where the folder should be");
    file_ = blocked / "results.db";
    ResultsWriter writer(file_, ResultsWriterTimings{1ms, 10ms, 10s}, Recorder());
    std::vector<TLinkItem> rows = test::ManyRows(4);
    writer.replaceAll(rows);
    EXPECT_FALSE(writer.flush(5s).ok());
    rows[2].Result = 404;
    writer.storeRows({{2, rows[2]}});
    EXPECT_FALSE(writer.flush(5s).ok());

    fs::remove(blocked);
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(Stored(), rows);
    const std::lock_guard lock(mutex_);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(changes_[0].fault, StoreFault::Unusable);
    EXPECT_TRUE(changes_[1].ok());
}

TEST_F(ResultsWriterTest, WaitsOutAnotherProcessAndThenWrites) {
    FillStore(file_, 3);
    std::vector<TLinkItem> rows = Stored();
    const SqliteConnection other = OtherConnection(file_);
    Execute(other, "BEGIN IMMEDIATE");
    ResultsWriter writer(file_, ResultsWriterTimings{1ms, 10ms, 10s}, Recorder());
    rows[1].Result = 503;
    writer.storeRows({{1, rows[1]}});
    const StoreStep locked = writer.flush(5s);
    EXPECT_EQ(locked.fault, StoreFault::Locked) << locked.detail;
    Execute(other, "COMMIT");
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(Stored(), rows);
}

// ---- history

TEST(CheckRecordTest, HistoryMovesOnWithEachCheck) {
    TLinkItem row = test::ResultRow("https://example.org/a", 0);
    const auto checked = [&](std::int32_t status, std::int64_t when) {
        TLinkItem after = row;
        after.Result = status;
        row = RecordCheck(row, after, At(when));
    };
    checked(200, 100);
    EXPECT_EQ(row.History.checkedAt, At(100));
    EXPECT_EQ(row.History.lastOkAt, At(100));
    EXPECT_FALSE(row.History.previousVerdict);
    EXPECT_EQ(LastVerdictChange(row), VerdictChange::None);

    checked(404, 200);
    EXPECT_EQ(row.History.previousVerdict, TLinkVerdict::Ok);
    EXPECT_EQ(row.History.verdictChangedAt, At(200));
    EXPECT_EQ(row.History.lastOkAt, At(100));
    EXPECT_EQ(LastVerdictChange(row), VerdictChange::NewlyDead);

    checked(404, 300);
    EXPECT_EQ(row.History.previousVerdict, TLinkVerdict::Dead);
    EXPECT_EQ(row.History.verdictChangedAt, At(200));
    EXPECT_EQ(LastVerdictChange(row), VerdictChange::None);

    checked(200, 400);
    EXPECT_EQ(LastVerdictChange(row), VerdictChange::BackOnline);
    checked(503, 500);
    EXPECT_EQ(LastVerdictChange(row), VerdictChange::Changed);
}

TEST(CheckRecordTest, OnlyAYoungOkResultIsFresh) {
    TLinkItem ok = test::ResultRow("https://example.org/a", 200);
    ok.History.lastOkAt = At(1000);
    TLinkItem failed = ok;
    failed.Result = 500;
    const struct {
        const char* name;
        const TLinkItem& item;
        std::int64_t now;
        bool fresh;
    } cases[] = {
        {"OK, younger", ok, 1000 + 3599, true},
        {"OK, as old as the limit", ok, 1000 + 3600, false},
        {"OK, from a clock set forward", ok, 999, false},
        {"failed since", failed, 1001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsFreshOk(c.item, 1h, At(c.now)), c.fresh);
    }
    EXPECT_FALSE(IsFreshOk(test::ResultRow("https://example.org/b", 200), 1h, At(1000)));
}

} // namespace
} // namespace bvlc
