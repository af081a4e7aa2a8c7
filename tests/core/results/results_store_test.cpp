#include "core/check/run/check_record.h"
#include "core/check/verdict/status_meaning.h"
#include "core/platform/sqlite_handle.h"
#include "core/results/kept_list_file.h"
#include "core/results/result_json.h"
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

StoreTime at(std::int64_t seconds) {
    return StoreTime(std::chrono::seconds(seconds));
}

// Every field set, and each row different, so that a field lost or swapped shows.
std::vector<LinkItem> fullRows() {
    std::vector<LinkItem> rows = test::manyRows(12);
    rows[1].decidedVerdict = LinkVerdict::Unavailable;
    rows[1].reason = "premium-only";
    rows[1].evidence = "rule premium: \"Premium members only\"";
    rows[1].fileName = "Disc 1 – ünïcode.rar";
    rows[1].hoster = "files.example.net";
    rows[2].decidedVerdict = LinkVerdict::Dead;
    rows[2].reason = "deleted";
    rows[2].result = 404;
    rows[2].httpStatus = 204;
    // No status, but a verdict with its reason (a MEGA link without access): it counts all the same.
    rows[8].result = link_status::Unchecked;
    rows[8].decidedVerdict = LinkVerdict::TryLater;
    rows[8].reason = "no-access";
    rows[8].hoster = "mega.nz";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        LinkHistory& history = rows[i].history;
        history.addedAt = at(1'700'000'000 + static_cast<std::int64_t>(i));
        if (i % 4 == 0)
            continue; // never checked: the moments stay empty
        history.checkedAt = at(1'800'000'000 + static_cast<std::int64_t>(i));
        history.lastOkAt = at(1'790'000'000);
        history.previousVerdict = i % 2 == 0 ? StatusMeaning::Ok : StatusMeaning::TimedOut;
        history.verdictChangedAt = at(1'795'000'000);
    }
    rows[3].history.previousVerdict.reset();
    return rows;
}

// Causes come back as the cause their key names; rows of "other" causes keep theirs.
std::vector<LinkItem> itemsOf(const std::vector<StoredRow>& rows) {
    std::vector<LinkItem> items;
    for (const StoredRow& row : rows)
        items.push_back(row.item);
    return items;
}

std::unique_ptr<ResultsStore> openStore(const fs::path& file) {
    ResultsStore::Opening opening = ResultsStore::open(file, 100ms);
    EXPECT_TRUE(opening.step.ok()) << opening.step.detail;
    return std::move(opening.store);
}

// A connection of its own, as another process would hold.
SqliteConnection otherConnection(const fs::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return SqliteConnection(raw);
}

void execute(const SqliteConnection& db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db.get());
}

void writeBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::ssize(bytes));
}

std::vector<std::string> namesStartingWith(const fs::path& folder, const std::string& prefix) {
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
    test::TempEnvironment m_environment;
    fs::path m_folder = m_environment.root() / "data";
    fs::path m_file = m_folder / "results.db";
};

TEST_F(ResultsStoreTest, EveryFieldComesBackInListOrder) {
    const std::vector<LinkItem> rows = fullRows();
    {
        auto store = openStore(m_file);
        ASSERT_TRUE(store->replaceRows(rows).ok());
    }
    auto store = openStore(m_file);
    const ResultsStore::Reading reading = store->readRows();
    ASSERT_TRUE(reading.step.ok()) << reading.step.detail;
    EXPECT_EQ(itemsOf(reading.rows), rows);
}

// A store written before the server's own status was kept gains it (as "none") and keeps its rows.
TEST_F(ResultsStoreTest, AStoreOfTheFirstSchemaIsUpgradedWithItsRows) {
    std::vector<LinkItem> rows = fullRows();
    {
        auto store = openStore(m_file);
        ASSERT_TRUE(store->replaceRows(rows).ok());
    }
    {
        const SqliteConnection other = otherConnection(m_file);
        execute(other, "DROP TABLE checks");
        for (const char* trigger : {"check_of_new_row", "check_of_changed_row", "checks_leave_with_row"})
            execute(other, ("DROP TRIGGER " + std::string(trigger)).c_str());
        execute(other, "ALTER TABLE links DROP COLUMN http_status");
        execute(other, "PRAGMA user_version = 1");
    }
    for (LinkItem& row : rows)
        row.httpStatus = 0;
    auto store = openStore(m_file);
    const ResultsStore::Reading reading = store->readRows();
    ASSERT_TRUE(reading.step.ok()) << reading.step.detail;
    EXPECT_EQ(itemsOf(reading.rows), rows);
    rows[2].httpStatus = 204;
    ASSERT_TRUE(store->replaceRows(rows).ok());
    EXPECT_EQ(itemsOf(openStore(m_file)->readRows().rows), rows);
}

// A store that can be read but not written (here its log cannot be made beside it, as in a
// read-only folder) gives its rows, and says that nothing will be kept; it is left as it was.
TEST_F(ResultsStoreTest, AStoreThatCannotBeWrittenIsReadAndSaysResultsAreNotKept) {
    const std::vector<LinkItem> rows = fullRows();
    {
        auto store = openStore(m_file);
        ASSERT_TRUE(store->replaceRows(rows).ok());
    }
    ASSERT_FALSE(fs::exists(fs::path(m_file.string() + "-wal")));
    fs::create_directory(m_file.string() + "-wal");
    fs::create_directory(m_file.string() + "-shm");
    const auto before = fs::last_write_time(m_file);
    const StoreStart start = startResultsStore(m_file, {}, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::ReadOnly) << start.detail;
    EXPECT_EQ(start.rows, rows);
    EXPECT_FALSE(start.writable());
    EXPECT_TRUE(start.needsTelling());
    EXPECT_NE(start.detail.find("results are not kept"), std::string::npos) << start.detail;
    EXPECT_EQ(fs::last_write_time(m_file), before);
}

// A disk with little room left (a file that may not grow past a few pages stands for it): the
// rows that fit are kept, in smaller transactions, and the step says how many.
TEST_F(ResultsStoreTest, ANearlyFullDiskKeepsTheRowsThatFitAndSaysHowMany) {
    auto store = openStore(m_file);
    ASSERT_TRUE(store->limitPagesForTests(40).ok());
    std::vector<StoredRow> rows;
    constexpr int Rows = 5000;
    for (int i = 0; i < Rows; ++i)
        rows.push_back({i, test::resultRow("https://files.example/f/" + std::to_string(i), 200)});
    const StoreStep step = store->writeRows(rows);
    EXPECT_FALSE(step.ok());
    const std::size_t kept = store->readRows().rows.size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, static_cast<std::size_t>(Rows));
    EXPECT_NE(step.detail.find(std::to_string(kept) + " of 5000 rows kept"), std::string::npos)
        << step.detail;
}

TEST_F(ResultsStoreTest, WrittenRowsUpdateTheirLinkAndKeepWhenItWasAdded) {
    auto store = openStore(m_file);
    std::vector<LinkItem> rows = fullRows();
    ASSERT_TRUE(store->replaceRows(rows).ok());
    LinkItem changed = rows[5];
    changed.result = 404;
    changed.history.addedAt.reset(); // a writer that does not know it
    LinkItem added = test::resultRow("https://new.example.org/x", 200);
    ASSERT_TRUE(store->writeRows({{5, changed}, {100, added}}).ok());

    const std::vector<LinkItem> read = itemsOf(store->readRows().rows);
    ASSERT_EQ(read.size(), rows.size() + 1);
    EXPECT_EQ(read[5].result, 404);
    EXPECT_EQ(read[5].history.addedAt, rows[5].history.addedAt);
    EXPECT_EQ(read.back().link, added.link);
}

// A replace writes only the rows an edit touched; whatever the edit, the store ends up holding
// exactly the new list, in its order, every field as given.
TEST_F(ResultsStoreTest, ReplacingTheListLeavesExactlyTheNewList) {
    using Rows = std::vector<LinkItem>;
    const Rows rows = fullRows();
    const struct {
        const char* edit;
        std::function<Rows(Rows)> apply;
    } edits[] = {
        {"rows dropped at both ends", [](Rows list) { return Rows(list.begin() + 3, list.begin() + 6); }},
        {"a row added at the end",
         [](Rows list) {
             list.push_back(test::resultRow("https://new.example.org/x", 200));
             return list;
         }},
        {"a row added at the top",
         [](Rows list) {
             list.insert(list.begin(), test::resultRow("https://new.example.org/y", 404));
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
             list[4].result = 410;
             list[1].reason = "deleted";
             list[8].decidedVerdict.reset();
             return list;
         }},
        {"emptied", [](Rows) { return Rows(); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.edit);
        fs::remove(m_file);
        auto store = openStore(m_file);
        ASSERT_TRUE(store->replaceRows(rows).ok());
        const Rows edited = edit.apply(rows);
        ASSERT_TRUE(store->replaceRows(edited).ok());
        const ResultsStore::Reading reading = store->readRows();
        ASSERT_TRUE(reading.step.ok()) << reading.step.detail;
        EXPECT_EQ(itemsOf(reading.rows), edited);
        for (std::size_t i = 0; i < reading.rows.size(); ++i)
            EXPECT_EQ(reading.rows[i].position, static_cast<std::int64_t>(i));
    }
}

// A hand-edited row with words this version does not know loses only those words.
TEST_F(ResultsStoreTest, UnknownWordsInARowAreReadLeniently) {
    openStore(m_file);
    const SqliteConnection other = otherConnection(m_file);
    execute(other, "INSERT INTO links(position, link, status, verdict, decided, cause, previous_verdict) "
                   "VALUES(0, 'https://example.org/a', 200, 'splendid', 1, 'gremlins', 'meh')");
    auto store = openStore(m_file);
    const std::vector<LinkItem> read = itemsOf(store->readRows().rows);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FALSE(read[0].decidedVerdict);
    EXPECT_EQ(read[0].cause, FailureCause::Other);
    EXPECT_FALSE(read[0].history.previousVerdict);
    EXPECT_EQ(read[0].result, 200);
}

// The store keeps what the output printed: a refused link is "connection refused", not only a
// server error, so that the next run names it as the verdict before and sees that it changed.
TEST_F(ResultsStoreTest, TheNextRunSeesTheStatusWordsTheRunBeforePrinted) {
    const struct {
        const char* name;
        LinkItem second;
        StatusMeaning now;
    } cases[] = {
        {"then timed out", test::resultRow("https://example.org/a", -1, FailureCause::TimedOut),
         StatusMeaning::TimedOut},
        {"then a server error", test::resultRow("https://example.org/a", 503), StatusMeaning::ServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_file);
        auto store = openStore(m_file);
        const LinkItem fresh = test::resultRow("https://example.org/a", 0);
        const LinkItem refused = recordCheck(
            fresh, test::resultRow("https://example.org/a", -3, FailureCause::ConnectionRefused), at(100));
        ASSERT_TRUE(store->replaceRows({refused}).ok());
        std::vector<LinkItem> read = itemsOf(store->readRows().rows);
        ASSERT_EQ(read.size(), 1u);
        const LinkItem second = recordCheck(read[0], c.second, at(200));
        ASSERT_TRUE(store->writeRows({{0, second}}).ok());
        store.reset();

        auto again = openStore(m_file);
        read = itemsOf(again->readRows().rows);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].history.previousVerdict, StatusMeaning::ConnectionRefused);
        EXPECT_EQ(rowStatus(read[0]).meaning, c.now);
        EXPECT_EQ(lastVerdictChange(read[0]), VerdictChange::Changed);
        EXPECT_EQ(read[0].history.verdictChangedAt, at(200));
        const std::string json = storedResultJsonLine(read[0], false);
        EXPECT_NE(json.find(R"("previous_verdict":"connection refused","changed":true)"), std::string::npos)
            << json;

        const SqliteConnection other = otherConnection(m_file);
        sqlite3_stmt* raw = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(other.get(), "SELECT verdict, previous_verdict FROM links", -1, &raw, nullptr),
            SQLITE_OK);
        ASSERT_EQ(sqlite3_step(raw), SQLITE_ROW);
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)), statusMeaningWords(c.now));
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(raw, 1)), "connection refused");
        sqlite3_finalize(raw);
    }
}

// Rows written before the store kept the printed words hold the coarser verdict words; they read
// as the status those words print.
TEST_F(ResultsStoreTest, RowsWithTheOldVerdictWordsReadBackAsThoseWords) {
    openStore(m_file);
    const SqliteConnection other = otherConnection(m_file);
    execute(other,
            "INSERT INTO links(position, link, status, verdict, decided, cause, previous_verdict) VALUES"
            "(0, 'https://example.org/a', -3, 'server error', 0, 'connection_refused', 'server error'),"
            "(1, 'https://example.org/b', 200, 'dead', 1, '', 'timed out'),"
            "(2, 'https://example.org/c', 200, 'OK', 0, '', 'unknown status')");
    auto store = openStore(m_file);
    const std::vector<LinkItem> read = itemsOf(store->readRows().rows);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].history.previousVerdict, StatusMeaning::ServerError);
    EXPECT_EQ(rowStatus(read[0]).meaning, StatusMeaning::ConnectionRefused);
    EXPECT_EQ(lastVerdictChange(read[0]), VerdictChange::Changed);
    EXPECT_EQ(read[1].decidedVerdict, LinkVerdict::Dead);
    EXPECT_EQ(read[1].history.previousVerdict, StatusMeaning::TimedOut);
    EXPECT_EQ(read[2].history.previousVerdict, StatusMeaning::UnknownStatus);
    EXPECT_EQ(lastVerdictChange(read[2]), VerdictChange::BackOnline);
}

// ---- start: migration, files that cannot be used, locks

TEST_F(ResultsStoreTest, FirstStartMovesTheKeptListIntoANewStoreAndKeepsTheOldFile) {
    const fs::path keptList = keptListPathIn(m_folder);
    fs::create_directories(m_folder);
    const std::vector<LinkItem> rows = test::manyRows(50);
    ASSERT_TRUE(saveKeptList(keptList, rows).ok());
    const std::string oldBytes = test::readWholeFile(keptList);

    const StoreStart start = startResultsStore(m_file, keptList, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::Migrated) << start.detail;
    EXPECT_EQ(start.rows, rows);
    EXPECT_FALSE(fs::exists(keptList));
    ASSERT_TRUE(start.keptListAside.filename().string().starts_with("links.bvlist.migrated-"));
    EXPECT_TRUE(test::readWholeFile(start.keptListAside) == oldBytes);

    const StoreStart next = startResultsStore(m_file, keptList, 100ms);
    EXPECT_EQ(next.outcome, StoreStartOutcome::Restored);
    EXPECT_EQ(next.rows, rows);
}

// The store wins once it exists: an old list that turns up later is left alone.
TEST_F(ResultsStoreTest, AnExistingStoreIsNeverFilledFromAKeptList) {
    ASSERT_EQ(startResultsStore(m_file, {}, 100ms).outcome, StoreStartOutcome::Created);
    const fs::path keptList = keptListPathIn(m_folder);
    ASSERT_TRUE(saveKeptList(keptList, test::manyRows(3)).ok());
    const StoreStart start = startResultsStore(m_file, keptList, 100ms);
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
    fs::create_directories(m_folder);
    GetParam().make(m_file);
    const std::string bytes = test::readWholeFile(m_file);
    // A name already taken by an earlier file set aside is not taken again.
    const StoreStart start = startResultsStore(m_file, {}, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::SetAside) << start.detail;
    EXPECT_EQ(start.fault, GetParam().fault);
    EXPECT_TRUE(start.needsTelling());
    EXPECT_FALSE(start.detail.empty());
    ASSERT_TRUE(start.setAsidePath.filename().string().starts_with(GetParam().setAsidePrefix))
        << start.setAsidePath;
    EXPECT_TRUE(test::readWholeFile(start.setAsidePath) == bytes) << "the file set aside is as it was";

    auto store = openStore(m_file);
    ASSERT_TRUE(store->replaceRows(test::manyRows(2)).ok());
    const StoreStart next = startResultsStore(m_file, {}, 100ms);
    EXPECT_EQ(next.outcome, StoreStartOutcome::Restored);
    EXPECT_EQ(next.rows.size(), 2u);
}

void fillStore(const fs::path& file, std::size_t rows) {
    auto store = openStore(file);
    ASSERT_TRUE(store->replaceRows(test::manyRows(rows)).ok());
    store.reset();
    // Everything into the main file, so that cutting it cuts rows.
    const SqliteConnection other = otherConnection(file);
    execute(other, "PRAGMA wal_checkpoint(TRUNCATE)");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStoreTest,
    ::testing::Values(UnusableFile{"not a database",
                                   [](const fs::path& file) { writeBytes(file, std::string(5000, 'x')); },
                                   StoreFault::Damaged, "results.db.damaged-"},
                      UnusableFile{"cut short",
                                   [](const fs::path& file) {
                                       fillStore(file, 3000);
                                       fs::resize_file(file, fs::file_size(file) / 2);
                                   },
                                   StoreFault::Damaged, "results.db.damaged-"},
                      UnusableFile{"newer schema",
                                   [](const fs::path& file) {
                                       fillStore(file, 1);
                                       execute(otherConnection(file), "PRAGMA user_version = 4");
                                   },
                                   StoreFault::Newer, "results.db.newer-"},
                      UnusableFile{"another program's database",
                                   [](const fs::path& file) {
                                       execute(otherConnection(file),
                                               "CREATE TABLE notes(id INTEGER, text TEXT)");
                                   },
                                   StoreFault::Foreign, "results.db.foreign-"},
                      UnusableFile{"our table in another shape",
                                   [](const fs::path& file) {
                                       fillStore(file, 1);
                                       execute(otherConnection(file), "ALTER TABLE links DROP COLUMN hoster");
                                   },
                                   StoreFault::Damaged, "results.db.damaged-"}),
    [](const auto& testCase) {
        std::string name = testCase.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::erase(name, '\'');
        return name;
    });

TEST_F(ResultsStoreTest, ASecondDamagedStoreIsSetAsideUnderAFreeName) {
    fs::create_directories(m_folder);
    std::vector<fs::path> setAside;
    for (int round = 0; round < 2; ++round) {
        writeBytes(m_file, "not a store " + std::to_string(round) + std::string(4000, 'x'));
        const StoreStart start = startResultsStore(m_file, {}, 100ms);
        ASSERT_EQ(start.outcome, StoreStartOutcome::SetAside);
        setAside.push_back(start.setAsidePath);
    }
    EXPECT_NE(setAside[0], setAside[1]);
    EXPECT_EQ(namesStartingWith(m_folder, "results.db.damaged-").size(), 2u);
}

TEST_F(ResultsStoreTest, AStoreHeldByAnotherProcessIsReportedInUseAndLeftAlone) {
    fillStore(m_file, 5);
    SqliteConnection other = otherConnection(m_file);
    execute(other, "PRAGMA locking_mode = EXCLUSIVE");
    execute(other, "BEGIN EXCLUSIVE");
    const StoreStart start = startResultsStore(m_file, {}, 20ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::InUse) << start.detail;
    EXPECT_FALSE(start.writable());
    EXPECT_TRUE(namesStartingWith(m_folder, "results.db.").empty()) << "nothing set aside";
    other.reset();
    EXPECT_EQ(startResultsStore(m_file, {}, 20ms).rows.size(), 5u);
}

TEST_F(ResultsStoreTest, AFolderThatCannotHoldTheStoreIsUnusable) {
    const fs::path blocked = m_environment.root() / "blocked";
    writeBytes(blocked, "a file where the folder should be");
    const StoreStart start = startResultsStore(blocked / "results.db", {}, 20ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::Unusable);
    EXPECT_FALSE(start.detail.empty());
}

// ---- the checks of each link

// A row as a check at `seconds` leaves it.
LinkItem checkedRow(const std::string& link, std::int32_t status, std::int64_t seconds,
                    std::string evidence = {}) {
    LinkItem row = test::resultRow(link, status);
    row.httpStatus = status;
    row.evidence = std::move(evidence);
    row.history.checkedAt = at(seconds);
    return row;
}

std::vector<std::int64_t> numbersOf(const std::vector<StoredCheck>& checks) {
    std::vector<std::int64_t> numbers;
    for (const StoredCheck& check : checks)
        numbers.push_back(check.number);
    return numbers;
}

std::vector<std::int64_t> numbersFrom(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> numbers;
    for (std::int64_t number = first; number <= last; ++number)
        numbers.push_back(number);
    return numbers;
}

std::vector<StoredCheck> checksOf(const fs::path& file, const std::string& link) {
    ResultsStore::CheckReading reading = openStore(file)->readChecks(link);
    EXPECT_TRUE(reading.step.ok()) << reading.step.detail;
    return std::move(reading.checks);
}

// Every way a row reaches the store (a batch of results, the writer, an edit of the list) keeps
// one record for each check, that is for each new checked_at; a row written again without a new
// check adds none, and a link taken out of the list takes its checks with it.
TEST_F(ResultsStoreTest, EachCheckOfALinkIsKeptOnceWithWhatItFound) {
    const std::string link = "https://files.example/f/1";
    const std::string never = "https://files.example/f/never";
    {
        auto store = openStore(m_file);
        ASSERT_TRUE(
            store->writeRows({{0, checkedRow(link, 200, 1000)}, {1, test::resultRow(never, 0)}}).ok());
        ASSERT_TRUE(store->writeRows({{5, checkedRow(link, 200, 1000)}}).ok()) << "moved, not checked";
        LinkItem dead = checkedRow(link, 404, 2000, "rule gone: \"File not found\"");
        dead.reason = "deleted";
        ASSERT_TRUE(store->writeRows({{0, dead}}).ok());
    }
    {
        ResultsWriter writer(m_file);
        LinkItem deadAgain = checkedRow(link, 404, 3000);
        deadAgain.history.previousVerdict = StatusMeaning::Dead;
        writer.storeRow(0, deadAgain);
        ASSERT_TRUE(writer.flush(5s).ok());
        // Checked again within the same second, from the same verdict before: the moment its
        // verdict changed tells it from a rewrite.
        LinkItem again = checkedRow(link, 200, 3000);
        again.history.previousVerdict = StatusMeaning::Dead;
        again.history.verdictChangedAt = at(3000);
        writer.storeRow(0, again);
        ASSERT_TRUE(writer.flush(5s).ok());
        writer.storeRow(3, again);
        ASSERT_TRUE(writer.flush(5s).ok());
        writer.replaceAll({checkedRow(link, 200, 4000), test::resultRow(never, 0)});
        ASSERT_TRUE(writer.flush(5s).ok());
    }
    const std::vector<StoredCheck> checks = checksOf(m_file, link);
    ASSERT_EQ(numbersOf(checks), numbersFrom(1, 5));
    const std::vector<std::pair<StatusMeaning, bool>> expected = {{StatusMeaning::Ok, true},
                                                                  {StatusMeaning::Dead, true},
                                                                  {StatusMeaning::Dead, false},
                                                                  {StatusMeaning::Ok, true},
                                                                  {StatusMeaning::Ok, false}};
    const std::int64_t seconds[] = {1000, 2000, 3000, 3000, 4000};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SCOPED_TRACE("check " + std::to_string(i + 1));
        EXPECT_EQ(checks[i].checkedAt, at(seconds[i]));
        EXPECT_EQ(checks[i].verdict, expected[i].first);
        EXPECT_EQ(checks[i].runStart, expected[i].second);
    }
    EXPECT_EQ(checks[1].status, 404);
    EXPECT_EQ(checks[1].httpStatus, 404);
    EXPECT_EQ(checks[1].reason, "deleted");
    EXPECT_EQ(checks[1].evidence, "rule gone: \"File not found\"");
    EXPECT_TRUE(checksOf(m_file, never).empty());
    EXPECT_TRUE(checksOf(m_file, "https://files.example/not-in-the-store").empty());

    ASSERT_TRUE(openStore(m_file)->replaceRows({test::resultRow(never, 0)}).ok());
    EXPECT_TRUE(checksOf(m_file, link).empty());
    ASSERT_TRUE(openStore(m_file)->replaceRows({checkedRow(link, 200, 5000)}).ok());
    EXPECT_EQ(numbersOf(checksOf(m_file, link)), std::vector<std::int64_t>{1}) << "a new story";
}

// A link on a schedule does not grow the store without end: its last checks are kept in full,
// and older ones only where a run of one verdict began, so that its story stays told.
TEST_F(ResultsStoreTest, TheChecksOfALinkAreBounded) {
    struct Bounded {
        std::string name;
        std::function<std::int32_t(std::int64_t)> statusOfCheck; // by the check's number
        std::int64_t checks;
        std::vector<std::int64_t> kept;
    };
    const auto joined = [](std::vector<std::int64_t> first, const std::vector<std::int64_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const std::vector<Bounded> cases = {
        {"OK a long time, then dead", [](std::int64_t n) { return n <= 100 ? 200 : 404; }, 150,
         joined({1}, numbersFrom(101, 150))},
        {"flapping at every check", [](std::int64_t n) { return n % 2 == 0 ? 200 : 404; }, 200,
         numbersFrom(151, 200)},
        {"flapping, then OK a long time",
         [](std::int64_t n) { return n <= 60 ? (n % 2 == 0 ? 200 : 404) : 200; }, 160,
         joined(numbersFrom(11, 60), numbersFrom(111, 160))},
    };
    auto store = openStore(m_file);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Bounded& bounded = cases[c];
        SCOPED_TRACE(bounded.name);
        const std::string link = "https://files.example/f/" + std::to_string(c);
        // One batch as the writer makes them: every check of the link in one transaction.
        std::vector<StoredRow> rows;
        for (std::int64_t number = 1; number <= bounded.checks; ++number)
            rows.push_back({0, checkedRow(link, bounded.statusOfCheck(number), number * 3600)});
        ASSERT_TRUE(store->writeRows(rows).ok());
        const std::vector<StoredCheck> checks = store->readChecks(link).checks;
        EXPECT_EQ(numbersOf(checks), bounded.kept);
        EXPECT_LE(checks.size(), static_cast<std::size_t>(ChecksKeptPerLink + RunStartsKept));
    }
}

// The schema the version before this one wrote, with three rows, one of them never checked.
void makeStoreOfSchema2(const fs::path& file) {
    const SqliteConnection db = otherConnection(file);
    execute(db, R"(
CREATE TABLE links(position INTEGER NOT NULL, link TEXT NOT NULL PRIMARY KEY, added_at INTEGER,
    checked_at INTEGER, status INTEGER NOT NULL DEFAULT 0, verdict TEXT NOT NULL DEFAULT 'unchecked',
    decided INTEGER NOT NULL DEFAULT 0, cause TEXT NOT NULL DEFAULT '', reason TEXT NOT NULL DEFAULT '',
    evidence TEXT NOT NULL DEFAULT '', file_name TEXT NOT NULL DEFAULT '', file_size INTEGER NOT NULL DEFAULT 0,
    host_support TEXT NOT NULL DEFAULT 'unknown', hoster TEXT NOT NULL DEFAULT '', last_ok_at INTEGER,
    previous_verdict TEXT, verdict_changed_at INTEGER, http_status INTEGER NOT NULL DEFAULT 0);
CREATE INDEX links_by_position ON links(position);
INSERT INTO links(position, link, added_at, checked_at, status, verdict, evidence, last_ok_at, previous_verdict,
                  verdict_changed_at, http_status) VALUES
    (0, 'https://files.example/ok', 100, 5000, 200, 'OK', '', 5000, 'OK', NULL, 200),
    (1, 'https://files.example/dead', 100, 6000, 404, 'dead', 'final URL /gone', 4000, 'OK', 6000, 404),
    (2, 'https://files.example/new', 100, NULL, 0, 'unchecked', '', NULL, NULL, NULL, 0);
PRAGMA application_id = 1112951890;
PRAGMA user_version = 2;
PRAGMA journal_mode = WAL;
)");
}

std::int64_t userVersionOf(const fs::path& file) {
    const SqliteConnection db = otherConnection(file);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db.get(), "PRAGMA user_version", -1, &raw, nullptr);
    const SqliteStatement statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

// A store the version before wrote keeps every row and gains the checks, each checked row's last
// check beginning its story; the next check goes on from there.
TEST_F(ResultsStoreTest, AStoreOfTheSchemaBeforeGainsTheChecksAndKeepsItsRows) {
    makeStoreOfSchema2(m_file);
    const StoreStart start = startResultsStore(m_file, {}, 100ms);
    ASSERT_EQ(start.outcome, StoreStartOutcome::Restored) << start.detail;
    ASSERT_EQ(start.rows.size(), 3u);
    EXPECT_EQ(start.rows[1].evidence, "final URL /gone");
    EXPECT_EQ(start.rows[1].history.previousVerdict, StatusMeaning::Ok);
    EXPECT_EQ(userVersionOf(m_file), ResultsStoreSchemaVersion);

    const std::vector<StoredCheck> dead = checksOf(m_file, "https://files.example/dead");
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0],
              (StoredCheck{at(6000), 1, StatusMeaning::Dead, 404, 404, "", "final URL /gone", true}));
    EXPECT_TRUE(checksOf(m_file, "https://files.example/new").empty());

    ASSERT_TRUE(openStore(m_file)->writeRows({{0, checkedRow("https://files.example/ok", 404, 7000)}}).ok());
    const std::vector<StoredCheck> ok = checksOf(m_file, "https://files.example/ok");
    ASSERT_EQ(numbersOf(ok), numbersFrom(1, 2));
    EXPECT_TRUE(ok[1].runStart) << "OK before the upgrade, dead now";
    EXPECT_EQ(startResultsStore(m_file, {}, 100ms).rows.size(), 3u);
}

// The checks are the story, not the list: a store whose checks table is gone or in another shape
// (written by hand, damaged) keeps its rows and begins the story again, rather than being set
// aside with the whole list; one that can only be read is read without a story.
TEST_F(ResultsStoreTest, AStoreWhoseChecksAreInAnotherShapeKeepsItsRows) {
    struct Case {
        const char* name;
        const char* change;
    };
    const Case cases[] = {
        {"a column too few", "DROP TRIGGER checks_kept_bounded; ALTER TABLE checks DROP COLUMN evidence"},
        {"another table", "DROP TABLE checks; CREATE TABLE checks(link TEXT, number INTEGER)"},
        {"no table", "DROP TABLE checks"},
    };
    const std::string link = "https://files.example/dead";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        fs::remove(m_file.string() + "-wal");
        fs::remove(m_file.string() + "-shm");
        makeStoreOfSchema2(m_file);
        ASSERT_TRUE(openStore(m_file)->writeRows({{1, checkedRow(link, 404, 7000)}}).ok());
        execute(otherConnection(m_file), c.change);

        ResultsStore::Opening reading = ResultsStore::openToRead(m_file);
        ASSERT_TRUE(reading.store) << reading.step.detail;
        EXPECT_EQ(reading.store->readRows().rows.size(), 3u);
        EXPECT_TRUE(reading.store->readChecks(link).step.ok());
        reading.store.reset();

        const StoreStart start = startResultsStore(m_file, {}, 100ms);
        EXPECT_EQ(start.outcome, StoreStartOutcome::Restored) << start.detail;
        EXPECT_EQ(start.rows.size(), 3u);
        EXPECT_TRUE(namesStartingWith(m_folder, "results.db.").empty()) << "nothing set aside";
        // Begun again from the rows' last checks, and kept from there.
        EXPECT_EQ(numbersOf(checksOf(m_file, link)), numbersFrom(1, 1));
        ASSERT_TRUE(openStore(m_file)->writeRows({{1, checkedRow(link, 200, 8000)}}).ok());
        EXPECT_EQ(numbersOf(checksOf(m_file, link)), numbersFrom(1, 2));
    }
}

// A moment past the year 9999 or before 1970 in a damaged or hand-written store is read as that
// bound: the rows' ages and the story's moments in words are reckoned without overflow.
TEST_F(ResultsStoreTest, MomentsOutOfAllReasonAreReadAsTheNearestBound) {
    const std::string link = "https://files.example/dead";
    makeStoreOfSchema2(m_file);
    ASSERT_TRUE(openStore(m_file)->writeRows({{1, checkedRow(link, 404, 7000)}}).ok());
    execute(otherConnection(m_file),
            "UPDATE links SET checked_at = 9223372036854775807, last_ok_at = -9223372036854775808, "
            "verdict_changed_at = 253402300800; UPDATE checks SET checked_at = 9223372036854775807");
    const StoreTime latest = at(253'402'300'799);
    const StoreStart start = startResultsStore(m_file, {}, 100ms);
    ASSERT_EQ(start.rows.size(), 3u) << start.detail;
    const LinkHistory& history = start.rows[1].history;
    EXPECT_EQ(history.checkedAt, latest);
    EXPECT_EQ(history.lastOkAt, at(0));
    EXPECT_EQ(history.verdictChangedAt, latest);
    const std::vector<StoredCheck> checks = checksOf(m_file, link);
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.back().checkedAt, latest);
    EXPECT_EQ(storeTimeText(checks.back().checkedAt), "9999-12-31T23:59:59Z");
}

// The upgrade needs the write lock: a store of the schema before that can only be read is read as
// it is (its rows, no story), and one another process holds is left alone until it is free.
TEST_F(ResultsStoreTest, AStoreOfTheSchemaBeforeThatCannotBeWrittenIsReadAsItIs) {
    makeStoreOfSchema2(m_file);
    {
        SqliteConnection other = otherConnection(m_file);
        execute(other, "PRAGMA locking_mode = EXCLUSIVE");
        execute(other, "BEGIN EXCLUSIVE");
        EXPECT_EQ(startResultsStore(m_file, {}, 20ms).outcome, StoreStartOutcome::InUse);
    }
    ASSERT_EQ(userVersionOf(m_file), 2);
    {
        const SqliteConnection other = otherConnection(m_file);
        execute(other, "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    fs::remove(m_file.string() + "-wal");
    fs::remove(m_file.string() + "-shm");
    fs::create_directory(m_file.string() + "-wal");
    fs::create_directory(m_file.string() + "-shm");
    const StoreStart start = startResultsStore(m_file, {}, 100ms);
    EXPECT_EQ(start.outcome, StoreStartOutcome::ReadOnly) << start.detail;
    EXPECT_EQ(start.rows.size(), 3u);
    ResultsStore::Opening reading = ResultsStore::openToRead(m_file);
    ASSERT_TRUE(reading.store) << reading.step.detail;
    const ResultsStore::CheckReading checks = reading.store->readChecks("https://files.example/dead");
    EXPECT_TRUE(checks.step.ok());
    EXPECT_TRUE(checks.checks.empty());
    fs::remove(m_file.string() + "-wal");
    fs::remove(m_file.string() + "-shm");
    EXPECT_EQ(userVersionOf(m_file), 2) << "left as it was";
}

// ---- the writer

class ResultsWriterTest : public ResultsStoreTest {
protected:
    std::vector<LinkItem> stored() { return startResultsStore(m_file, {}, 100ms).rows; }

    std::mutex m_mutex;
    std::vector<StoreStep> m_changes;
    std::function<void(const StoreStep&)> recorder() {
        return [this](const StoreStep& step) {
            const std::lock_guard lock(m_mutex);
            m_changes.push_back(step);
        };
    }
};

TEST_F(ResultsWriterTest, WritesTheListAndTheResultsThatFollowIt) {
    ResultsWriter writer(m_file);
    std::vector<LinkItem> rows = test::manyRows(20);
    writer.replaceAll(rows);
    rows[3].result = 410;
    rows[7].history.checkedAt = at(1'800'000'000);
    writer.storeRow(3, rows[3]);
    writer.storeRow(7, rows[7]);
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(stored(), rows);
}

// A writer with a bound never lets the caller run further ahead of the store than it says,
// however long its batches wait: a result handed over is in the store within that many rows.
TEST_F(ResultsWriterTest, WithABoundTheStoreIsNeverMoreThanThatManyRowsBehind) {
    ResultsWriterTimings timings;
    timings.batchDelay = std::chrono::hours(1); // a writer that would lag on its own
    timings.mostRowsAhead = 100;
    ResultsWriter writer(m_file, timings, {}, WriterPriority::Background);
    const std::vector<LinkItem> rows = test::manyRows(250);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        writer.storeRow(static_cast<std::int64_t>(i), rows[i]);
        const std::size_t inStore = stored().size();
        ASSERT_GE(inStore + timings.mostRowsAhead, i + 1) << "after row " << i;
    }
    ASSERT_TRUE(writer.finish(5s).ok());
    EXPECT_EQ(stored(), rows);
}

// A list queued after results holds them already; the results before it are not written over it.
TEST_F(ResultsWriterTest, AWholeListQueuedLaterWins) {
    ResultsWriter writer(m_file);
    std::vector<LinkItem> rows = test::manyRows(5);
    writer.storeRow(0, test::resultRow("https://gone.example.org/", 200));
    writer.replaceAll(rows);
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(stored(), rows);
}

// Nothing is lost while the store cannot be written; the failure is told once, and the recovery.
TEST_F(ResultsWriterTest, KeepsResultsWhileTheStoreIsUnwritableAndWritesThemLater) {
    const fs::path blocked = m_environment.root() / "blocked";
    writeBytes(blocked, "a file where the folder should be");
    m_file = blocked / "results.db";
    ResultsWriter writer(m_file, ResultsWriterTimings{1ms, 10ms, 10s}, recorder());
    std::vector<LinkItem> rows = test::manyRows(4);
    writer.replaceAll(rows);
    EXPECT_FALSE(writer.flush(5s).ok());
    rows[2].result = 404;
    writer.storeRow(2, rows[2]);
    EXPECT_FALSE(writer.flush(5s).ok());

    fs::remove(blocked);
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(stored(), rows);
    const std::lock_guard lock(m_mutex);
    ASSERT_EQ(m_changes.size(), 2u);
    EXPECT_EQ(m_changes[0].fault, StoreFault::Unusable);
    EXPECT_TRUE(m_changes[1].ok());
}

// A link's newest result wins, whether the older one still waits in the queue or is in a batch
// that failed and went back to it.
TEST_F(ResultsWriterTest, TheNewestResultOfALinkWins) {
    const fs::path blocked = m_environment.root() / "blocked";
    writeBytes(blocked, "a file where the folder should be");
    m_file = blocked / "results.db";
    ResultsWriter writer(m_file, ResultsWriterTimings{1ms, 10ms, 10s});
    std::vector<LinkItem> rows = test::manyRows(4);
    writer.replaceAll(rows);
    for (const std::int32_t status : {404, 410})
        writer.storeRow(2, test::resultRow(rows[2].link, status));
    writer.storeRow(0, test::resultRow(rows[0].link, 500));
    EXPECT_FALSE(writer.flush(5s).ok()); // the batch went back to the queue
    rows[2] = test::resultRow(rows[2].link, 200);
    rows[0] = test::resultRow(rows[0].link, 502);
    writer.storeRow(2, rows[2]);
    writer.storeRow(0, rows[0]);

    fs::remove(blocked);
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(stored(), rows);
}

// A flush while another process holds the store says so and the rows wait; a finish says so too.
TEST_F(ResultsWriterTest, WaitsOutAnotherProcessAndThenWrites) {
    fillStore(m_file, 3);
    std::vector<LinkItem> rows = stored();
    const SqliteConnection other = otherConnection(m_file);
    execute(other, "BEGIN IMMEDIATE");
    ResultsWriter writer(m_file, ResultsWriterTimings{1ms, 10ms, 10s}, recorder());
    rows[1].result = 503;
    writer.storeRow(1, rows[1]);
    const StoreStep locked = writer.flush(5s);
    EXPECT_EQ(locked.fault, StoreFault::Locked) << locked.detail;
    execute(other, "COMMIT");
    ASSERT_TRUE(writer.flush(5s).ok());
    EXPECT_EQ(stored(), rows);

    execute(other, "BEGIN IMMEDIATE");
    writer.storeRow(2, test::resultRow(rows[2].link, 500));
    const StoreStep lockedAtTheEnd = writer.finish(5s);
    EXPECT_EQ(lockedAtTheEnd.fault, StoreFault::Locked) << lockedAtTheEnd.detail;
    execute(other, "COMMIT");
    EXPECT_EQ(stored(), rows);
}

// Finishing does not wait for the thread's batch delay nor for the thread to get the processor:
// what is queued is written by the caller, and the store holds it all when finish says so.
TEST_F(ResultsWriterTest, FinishingWritesWhatIsQueuedOnTheCallersThread) {
    ResultsWriter writer(m_file, ResultsWriterTimings{std::chrono::hours(1), 100ms, 10s}, {},
                         WriterPriority::Background);
    std::vector<LinkItem> rows = test::manyRows(6);
    writer.replaceAll(rows);
    rows[4].result = 404;
    writer.storeRow(4, rows[4]);
    ASSERT_TRUE(writer.finish(5s).ok());
    EXPECT_EQ(stored(), rows);
    EXPECT_TRUE(writer.finish(5s).ok()); // nothing left: a second finish has nothing to do
}

// A caller that finds a background writer's lock taken keeps its rows and hands them over later:
// with batches written every millisecond, many rows meet a taken lock, and all of them arrive.
TEST_F(ResultsWriterTest, RowsStoredWhileTheBackgroundThreadHoldsTheLockAllArrive) {
    ResultsWriter writer(m_file, ResultsWriterTimings{1ms, 1s, 10s}, {}, WriterPriority::Background);
    std::vector<LinkItem> rows = test::manyRows(3000);
    writer.replaceAll(rows);
    for (const std::int32_t status : {503, 200}) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].result = i % 2 == 0 ? status : 404;
            writer.storeRow(static_cast<std::int64_t>(i), rows[i]);
        }
    }
    ASSERT_TRUE(writer.finish(5s).ok());
    EXPECT_EQ(stored(), rows);
}

// ---- history

TEST(CheckRecordTest, HistoryMovesOnWithEachCheck) {
    LinkItem row = test::resultRow("https://example.org/a", 0);
    const auto checked = [&](std::int32_t status, std::int64_t when) {
        LinkItem after = row;
        after.result = status;
        row = recordCheck(row, after, at(when));
    };
    checked(200, 100);
    EXPECT_EQ(row.history.checkedAt, at(100));
    EXPECT_EQ(row.history.lastOkAt, at(100));
    EXPECT_FALSE(row.history.previousVerdict);
    EXPECT_EQ(lastVerdictChange(row), VerdictChange::None);

    checked(404, 200);
    EXPECT_EQ(row.history.previousVerdict, StatusMeaning::Ok);
    EXPECT_EQ(row.history.verdictChangedAt, at(200));
    EXPECT_EQ(row.history.lastOkAt, at(100));
    EXPECT_EQ(lastVerdictChange(row), VerdictChange::NewlyDead);

    checked(404, 300);
    EXPECT_EQ(row.history.previousVerdict, StatusMeaning::Dead);
    EXPECT_EQ(row.history.verdictChangedAt, at(200));
    EXPECT_EQ(lastVerdictChange(row), VerdictChange::None);

    checked(200, 400);
    EXPECT_EQ(lastVerdictChange(row), VerdictChange::BackOnline);
    checked(503, 500);
    EXPECT_EQ(lastVerdictChange(row), VerdictChange::Changed);
}

TEST(CheckRecordTest, OnlyAYoungOkResultIsFresh) {
    LinkItem ok = test::resultRow("https://example.org/a", 200);
    ok.history.lastOkAt = at(1000);
    LinkItem failed = ok;
    failed.result = 500;
    const struct {
        const char* name;
        const LinkItem& item;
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
        EXPECT_EQ(isFreshOk(c.item, 1h, at(c.now)), c.fresh);
    }
    EXPECT_FALSE(isFreshOk(test::resultRow("https://example.org/b", 200), 1h, at(1000)));
}

} // namespace
} // namespace bvlc
