#include "core/results/results_store.h"

#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/platform/sqlite_handle.h"
#include "core/results/packed_rows.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace bvlc {

namespace fs = std::filesystem;

namespace {

// Each check of a link that reaches the store leaves a record in `checks`: triggers write it
// whenever a row arrives or changes with another `checked_at`, so that every way into the store
// (the window's writer, bvlc-check --state, an edit) keeps the story alike. Another check within
// the same second shows in what it moved on from (`previous_verdict`, `verdict_changed_at`); a
// row written again without a check, or whose words changed with the host rules alone, adds none. `number`
// counts a link's checks from 1; `run_start` marks a check whose verdict words differ from the check before
// (or the first one kept). A link keeps its last ChecksKeptPerLink records and, older than those, the starts
// of its last RunStartsKept runs of one verdict: at most 100 records, and the pruning of one write touches
// only that link's few oldest records.
constexpr const char* RecordCheck = R"(
    INSERT INTO checks(link, number, checked_at, verdict, status, http_status, reason, evidence, run_start)
    VALUES(new.link, coalesce((SELECT max(number) FROM checks WHERE link = new.link), 0) + 1,
           new.checked_at, new.verdict, new.status, new.http_status, new.reason, new.evidence,
           (SELECT verdict FROM checks WHERE link = new.link ORDER BY number DESC LIMIT 1)
               IS NOT new.verdict);
END;
)";
const std::string CreateChecks = std::string(R"(
CREATE TABLE IF NOT EXISTS checks(
    link TEXT NOT NULL,
    number INTEGER NOT NULL,
    checked_at INTEGER NOT NULL,
    verdict TEXT NOT NULL,
    status INTEGER NOT NULL DEFAULT 0,
    http_status INTEGER NOT NULL DEFAULT 0,
    reason TEXT NOT NULL DEFAULT '',
    evidence TEXT NOT NULL DEFAULT '',
    run_start INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(link, number)) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS check_of_new_row AFTER INSERT ON links
WHEN new.checked_at IS NOT NULL BEGIN)") +
                                 RecordCheck + R"(
CREATE TRIGGER IF NOT EXISTS check_of_changed_row
AFTER UPDATE OF checked_at, previous_verdict, verdict_changed_at ON links
WHEN new.checked_at IS NOT NULL AND (new.checked_at IS NOT old.checked_at OR
                                     new.previous_verdict IS NOT old.previous_verdict OR
                                     new.verdict_changed_at IS NOT old.verdict_changed_at) BEGIN)" +
                                 RecordCheck + R"(
CREATE TRIGGER IF NOT EXISTS checks_kept_bounded AFTER INSERT ON checks BEGIN
    DELETE FROM checks WHERE link = new.link AND number <= new.number - 50 AND (run_start = 0 OR
        number < coalesce((SELECT number FROM checks WHERE link = new.link AND run_start = 1
                           ORDER BY number DESC LIMIT 1 OFFSET 49), 0));
END;
CREATE TRIGGER IF NOT EXISTS checks_leave_with_row AFTER DELETE ON links BEGIN
    DELETE FROM checks WHERE link = old.link;
END;
)";
static_assert(ChecksKeptPerLink == 50 && RunStartsKept == 50, "CreateChecks writes both numbers");

// Two processes may both find the file empty; the second one's schema is then already there.
const std::string CreateSchema = std::string(R"(
CREATE TABLE IF NOT EXISTS links(
    position INTEGER NOT NULL,
    link TEXT NOT NULL PRIMARY KEY,
    added_at INTEGER,
    checked_at INTEGER,
    status INTEGER NOT NULL DEFAULT 0,
    verdict TEXT NOT NULL DEFAULT 'unchecked',
    decided INTEGER NOT NULL DEFAULT 0,
    cause TEXT NOT NULL DEFAULT '',
    reason TEXT NOT NULL DEFAULT '',
    evidence TEXT NOT NULL DEFAULT '',
    file_name TEXT NOT NULL DEFAULT '',
    file_size INTEGER NOT NULL DEFAULT 0,
    host_support TEXT NOT NULL DEFAULT 'unknown',
    hoster TEXT NOT NULL DEFAULT '',
    last_ok_at INTEGER,
    previous_verdict TEXT,
    verdict_changed_at INTEGER,
    http_status INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS links_by_position ON links(position);
)") + CreateChecks + R"(
PRAGMA application_id = 1112951890;
PRAGMA user_version = 3;
)";
static_assert(ResultsStoreApplicationId == 1112951890 && ResultsStoreSchemaVersion == 3,
              "CreateSchema writes both numbers");

// A store of schema 1 lacks only the status the server answered; its rows keep 0 (none known).
constexpr const char* UpgradeFromSchema1 =
    "ALTER TABLE links ADD COLUMN http_status INTEGER NOT NULL DEFAULT 0;";
// A store of schema 2 has no checks yet: each checked row's last check begins its story.
const std::string UpgradeFromSchema2 =
    CreateChecks +
    "INSERT INTO checks(link, number, checked_at, verdict, status, http_status, reason, evidence, run_start) "
    "SELECT link, 1, checked_at, verdict, status, http_status, reason, evidence, 1 FROM links "
    "WHERE checked_at IS NOT NULL;";

// The checks table of a store that holds one in another shape (damaged, or written by hand),
// and the triggers that would write into it.
constexpr const char* DropChecks =
    "DROP TRIGGER IF EXISTS check_of_new_row; DROP TRIGGER IF EXISTS check_of_changed_row; "
    "DROP TRIGGER IF EXISTS checks_kept_bounded; DROP TRIGGER IF EXISTS checks_leave_with_row; "
    "DROP TABLE IF EXISTS checks;";

// The columns in the order every statement below names them.
constexpr const char* ColumnList = "position, link, added_at, checked_at, status, verdict, decided, cause, "
                                   "reason, evidence, file_name, file_size, host_support, hoster, "
                                   "last_ok_at, previous_verdict, verdict_changed_at, http_status";
constexpr const char* Schema1Columns = "position,link,added_at,checked_at,status,verdict,decided,cause,"
                                       "reason,evidence,file_name,file_size,host_support,hoster,"
                                       "last_ok_at,previous_verdict,verdict_changed_at";
const std::string ExpectedColumns = std::string(Schema1Columns) + ",http_status";
constexpr const char* ExpectedCheckColumns =
    "link,number,checked_at,verdict,status,http_status,reason,evidence,run_start";
constexpr const char* SelectChecks =
    "SELECT checked_at, number, verdict, status, http_status, reason, evidence, "
    "run_start FROM checks WHERE link = ?1 ORDER BY number";

// An imported record goes in only beside its row, and replaces what the link's row began anew.
constexpr const char* DeleteChecksOfHeldLink =
    "DELETE FROM checks WHERE link = ?1 AND EXISTS(SELECT 1 FROM links WHERE link = ?1)";
constexpr const char* InsertCheckOfHeldLink =
    "INSERT INTO checks(link, number, checked_at, verdict, status, http_status, reason, evidence, run_start) "
    "SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9 WHERE EXISTS(SELECT 1 FROM links WHERE link = ?1)";

const std::string SelectRows = std::string("SELECT ") + ColumnList + " FROM links ORDER BY position";
const std::string UpsertRow =
    std::string("INSERT INTO links(") + ColumnList +
    ") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17,?18) ON CONFLICT(link) DO UPDATE "
    "SET "
    "position=excluded.position, added_at=coalesce(links.added_at, excluded.added_at), "
    "checked_at=excluded.checked_at, status=excluded.status, verdict=excluded.verdict, "
    "decided=excluded.decided, cause=excluded.cause, reason=excluded.reason, evidence=excluded.evidence, "
    "file_name=excluded.file_name, file_size=excluded.file_size, host_support=excluded.host_support, "
    "hoster=excluded.hoster, last_ok_at=excluded.last_ok_at, previous_verdict=excluded.previous_verdict, "
    "verdict_changed_at=excluded.verdict_changed_at, http_status=excluded.http_status";

StoreStep faultStep(StoreFault fault, std::string detail) {
    return {fault, std::move(detail)};
}

// Separates a lock, which may pass, from damage to the file; other codes make the store unusable.
StoreFault faultOf(int code) {
    if (isSqliteLock(code))
        return StoreFault::Locked;
    if (isSqliteDamage(code))
        return StoreFault::Damaged;
    return StoreFault::Unusable;
}

// A damaged or hand-written store may hold any number: one before 1970 or past the year 9999
// is taken as that bound, so that no reckoning with it (ages, the moment in words) overflows.
StoreTime momentColumn(sqlite3_stmt* statement, int column) {
    constexpr std::int64_t Latest = 253'402'300'799; // 9999-12-31T23:59:59Z
    return StoreTime(
        std::chrono::seconds(std::clamp<std::int64_t>(sqlite3_column_int64(statement, column), 0, Latest)));
}

std::optional<StoreTime> timeColumn(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER)
        return std::nullopt;
    return momentColumn(statement, column);
}

std::string textColumn(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length, since fetching may convert the value and the byte
    // count must fit the converted form. It is copied because SQLite's pointer does not outlive
    // the next step.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

std::optional<LinkVerdict> verdictColumn(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT)
        return std::nullopt;
    return verdictFromText(textColumn(statement, column));
}

// Whatever an administrator's hand left in a row is read leniently: words this version does not
// know become "not decided" and "other cause", so that one odd row never costs the whole list.
StoredRow rowOf(sqlite3_stmt* statement) {
    StoredRow row;
    row.position = sqlite3_column_int64(statement, 0);
    LinkItem& item = row.item;
    item.link = textColumn(statement, 1);
    item.history.addedAt = timeColumn(statement, 2);
    item.history.checkedAt = timeColumn(statement, 3);
    item.result = static_cast<std::int32_t>(sqlite3_column_int64(statement, 4));
    if (sqlite3_column_int64(statement, 6) != 0)
        item.decidedVerdict = verdictColumn(statement, 5);
    item.cause = failureCauseFromKey(textColumn(statement, 7)).value_or(FailureCause::Other);
    item.reason = textColumn(statement, 8);
    item.evidence = textColumn(statement, 9);
    item.fileName = withoutFormatCharacters(textColumn(statement, 10));
    item.fileSize = sqlite3_column_int64(statement, 11);
    const std::string support = textColumn(statement, 12);
    item.supported = support == "supported";
    item.unsupported = support == "unsupported";
    item.hoster = textColumn(statement, 13);
    item.history.lastOkAt = timeColumn(statement, 14);
    if (sqlite3_column_type(statement, 15) == SQLITE_TEXT)
        item.history.previousVerdict = statusMeaningFromWords(textColumn(statement, 15));
    item.history.verdictChangedAt = timeColumn(statement, 16);
    item.httpStatus = static_cast<std::int32_t>(sqlite3_column_int64(statement, 17));
    return row;
}

// An empty text is bound as one, never as NULL (which a null pointer would give).
void bind(sqlite3_stmt* statement, int index, std::string_view text) {
    // The length is passed along, so the text needs no closing zero. SQLITE_STATIC makes SQLite
    // keep the pointer instead of a copy.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

void bind(sqlite3_stmt* statement, int index, std::int64_t number) {
    sqlite3_bind_int64(statement, index, number);
}

template <typename T> void bind(sqlite3_stmt* statement, int index, const std::optional<T>& value) {
    if (value)
        bind(statement, index, *value);
    else
        sqlite3_bind_null(statement, index);
}

// The texts bound stay alive in the row the values came from until the statement has run.
void bindRow(sqlite3_stmt* statement, const StoreColumns& values) {
    std::apply(
        [statement](const auto&... value) {
            // SQLite numbers parameters from 1, and the fold runs from left to right, so the first
            // column goes to ?1, the second to ?2 and so on.
            int index = 0;
            (bind(statement, ++index, value), ...);
        },
        values);
}

// One row through the prepared upsert, which is then ready for the next row.
int stepUpsert(sqlite3_stmt* upsert, const StoreColumns& values) {
    bindRow(upsert, values);
    const int code = sqlite3_step(upsert);
    // Binding to a statement that was stepped and not reset is refused, so the reset comes even
    // after a failed step. The step's own code is what the caller gets.
    sqlite3_reset(upsert);
    return code;
}

} // namespace

fs::path resultsStorePathIn(const fs::path& dataFolder) {
    if (dataFolder.empty())
        return {};
    return dataFolder / ResultsStoreFileName;
}

namespace {

StoredCheck checkOf(sqlite3_stmt* statement) {
    StoredCheck check;
    check.checkedAt = momentColumn(statement, 0);
    check.number = sqlite3_column_int64(statement, 1);
    check.verdict = statusMeaningFromWords(textColumn(statement, 2)).value_or(StatusMeaning::UnknownStatus);
    check.status = static_cast<std::int32_t>(sqlite3_column_int64(statement, 3));
    check.httpStatus = static_cast<std::int32_t>(sqlite3_column_int64(statement, 4));
    check.reason = textColumn(statement, 5);
    check.evidence = textColumn(statement, 6);
    check.runStart = sqlite3_column_int64(statement, 7) != 0;
    return check;
}

// Rolls back unless committed, so that a failed write leaves the store as it was.
class Transaction {
public:
    // IMMEDIATE asks for the write lock at the start, so a busy store shows in beginCode() before
    // any row is written.
    explicit Transaction(sqlite3* db)
        : m_db(db), m_code(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) {}
    // Rolls back only what was begun: after a failed BEGIN there is no transaction of ours to end.
    ~Transaction() {
        if (m_code == SQLITE_OK && !m_committed)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int beginCode() const { return m_code; }
    int commit() {
        const int code = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        // A failed COMMIT leaves this false, so the destructor still rolls back.
        m_committed = code == SQLITE_OK;
        return code;
    }

private:
    sqlite3* m_db;
    int m_code;
    bool m_committed = false;
};

} // namespace

struct ResultsStore::Connection {
    SqliteConnection db;
    fs::path file;
    bool readOnly = false;
    bool hasChecks = false; // a store of schema 2 opened only to read has none

    // Reads the connection's latest error message, so call it before anything else runs on the
    // connection.
    StoreStep failure(int code, std::string_view doing) const {
        return faultStep(faultOf(code),
                         std::string(doing) + " " + file.string() + ": " + sqlite3_errmsg(db.get()));
    }

    struct Prepared {
        SqliteStatement statement;
        int code = SQLITE_OK;
    };
    // On failure the handle holds null, so look at the code before using the statement.
    Prepared prepare(const std::string& sql) const {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr);
        return {SqliteStatement(raw), code};
    }

    int execute(const char* sql) const { return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr); }

    // One integer from a query of one row, or the error code.
    struct Number {
        std::int64_t value = 0;
        int code = SQLITE_OK;
    };
    // A query that gives no row counts as 0 without an error. The value means something only when
    // the code is SQLITE_OK.
    Number number(const std::string& sql) const {
        auto prepared = prepare(sql);
        if (prepared.code != SQLITE_OK)
            return {0, prepared.code};
        const int code = sqlite3_step(prepared.statement.get());
        if (code != SQLITE_ROW)
            return {0, code == SQLITE_DONE ? SQLITE_OK : code};
        return {sqlite3_column_int64(prepared.statement.get(), 0), SQLITE_OK};
    }

    StoreStep checkIdentity();
    StoreStep createSchema();

private:
    // The schema version and the column names of both tables (empty for a table not there).
    struct Shape {
        std::int64_t version = 0;
        std::string links;
        std::string checks;
        std::optional<StoreStep> step; // set when the file could not be read
    };
    Shape readShape() const;
    StoreStep upgrade();
};

// Our file, an empty one (made now), or one that must be set aside.
StoreStep ResultsStore::Connection::checkIdentity() {
    const Number application = number("PRAGMA application_id");
    if (application.code != SQLITE_OK)
        return failure(application.code, "Cannot read");
    const Number tables = number("SELECT count(*) FROM sqlite_schema");
    if (tables.code != SQLITE_OK)
        return failure(tables.code, "Cannot read");
    if (application.value == 0 && tables.value == 0)
        return createSchema();
    if (application.value != ResultsStoreApplicationId)
        return faultStep(StoreFault::Foreign,
                         file.string() + " is not a results store (another program's file)");
    const Shape shape = readShape();
    if (shape.step)
        return *shape.step;
    if (shape.version > ResultsStoreSchemaVersion)
        return faultStep(StoreFault::Newer, file.string() + " was written by a newer version (schema " +
                                                std::to_string(shape.version) + ")");
    const bool linksUsable = (shape.version == 1 && shape.links == Schema1Columns) ||
                             (shape.version >= 2 && shape.links == ExpectedColumns);
    if (!linksUsable)
        return faultStep(StoreFault::Damaged, file.string() + " has a links table of another shape");
    if (shape.version == ResultsStoreSchemaVersion && shape.checks == ExpectedCheckColumns) {
        hasChecks = true;
        return {};
    }
    // A store that may only be read is taken as it is: today's rows, no story of their checks.
    if (readOnly && shape.version >= 2)
        return {};
    return upgrade();
}

ResultsStore::Connection::Shape ResultsStore::Connection::readShape() const {
    Shape shape;
    const Number version = number("PRAGMA user_version");
    if (version.code != SQLITE_OK) {
        shape.step = failure(version.code, "Cannot read");
        return shape;
    }
    shape.version = version.value;
    for (auto [table, names] : {std::pair{"links", &shape.links}, std::pair{"checks", &shape.checks}}) {
        auto columns =
            prepare(std::string("SELECT group_concat(name, ',') FROM pragma_table_info('") + table + "')");
        if (columns.code != SQLITE_OK) {
            shape.step = failure(columns.code, "Cannot read");
            return shape;
        }
        const int code = sqlite3_step(columns.statement.get());
        if (code != SQLITE_ROW) {
            shape.step = failure(code, "Cannot read");
            return shape;
        }
        *names = textColumn(columns.statement.get(), 0);
    }
    return shape;
}

// Under the write lock the version is read again: another process may have upgraded the file
// while this one waited for it.
StoreStep ResultsStore::Connection::upgrade() {
    Transaction transaction(db.get());
    if (transaction.beginCode() != SQLITE_OK)
        return failure(transaction.beginCode(), "Cannot upgrade");
    const Shape shape = readShape();
    if (shape.step)
        return *shape.step;
    std::string script;
    if (shape.version == 1)
        script += UpgradeFromSchema1;
    // The checks in another shape are only the story: they are begun again, the list stays.
    const bool checksRemade =
        shape.version == ResultsStoreSchemaVersion && shape.checks != ExpectedCheckColumns;
    if (checksRemade)
        script += DropChecks;
    if (shape.version <= 2 || checksRemade)
        script += UpgradeFromSchema2;
    script += "PRAGMA user_version = " + std::to_string(ResultsStoreSchemaVersion) + ";";
    if (shape.version < ResultsStoreSchemaVersion || checksRemade) {
        if (const int code = execute(script.c_str()); code != SQLITE_OK)
            return failure(code, "Cannot upgrade");
    }
    if (const int code = transaction.commit(); code != SQLITE_OK)
        return failure(code, "Cannot upgrade");
    hasChecks = true;
    return {};
}

StoreStep ResultsStore::Connection::createSchema() {
    // A new file is made in the mode it is used in: made in the default mode and then switched,
    // it cost two synced transactions (eight waits for the disk) before a run could begin.
    // Nothing in the new file needs syncing yet: lost or torn by a crash of the system, it is an
    // empty store that the next start makes again or sets aside.
    execute("PRAGMA synchronous = OFF");
    if (const auto wal = number("PRAGMA journal_mode = WAL"); wal.code != SQLITE_OK)
        return failure(wal.code, "Cannot create");
    const std::string script = "BEGIN IMMEDIATE;" + CreateSchema + "COMMIT;";
    if (const int code = execute(script.c_str()); code != SQLITE_OK) {
        StoreStep step = failure(code, "Cannot create");
        execute("ROLLBACK");
        return step;
    }
    hasChecks = true;
    return {};
}

ResultsStore::ResultsStore(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

// Defined here, where Connection is a complete type, as destroying the unique_ptr requires.
ResultsStore::~ResultsStore() = default;

ResultsStore::Opening ResultsStore::open(const fs::path& file, std::chrono::milliseconds lockWait) {
    auto connection = std::make_unique<Connection>();
    connection->file = file;
    // A folder that cannot be made is not reported by itself; opening the file in it then fails
    // and says why.
    std::error_code ignored;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ignored);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Taken over before the result is tested, because SQLite usually hands out a handle even when
    // opening fails, and that one must be closed too.
    connection->db.reset(raw);
    if (opened != SQLITE_OK) {
        // Without a handle there is no connection to ask for a message, so the text comes from the
        // code alone.
        std::string detail = "Cannot open " + file.string() + ": " +
                             (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        return {nullptr, faultStep(faultOf(opened), std::move(detail))};
    }
    sqlite3_extended_result_codes(raw, 1);
    // Set before the identity check, so that its statements also wait for another process's lock.
    sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));
    // Whose file it is comes first: another program's file is never changed, not even its mode.
    if (StoreStep identity = connection->checkIdentity(); !identity.ok())
        return {nullptr, std::move(identity)};
    // Readers never wait for a writer in this mode; a commit survives a killed process once the
    // log has it, which NORMAL syncing keeps quick.
    if (const auto wal = connection->number("PRAGMA journal_mode = WAL"); wal.code != SQLITE_OK)
        return {nullptr, connection->failure(wal.code, "Cannot open")};
    // This also ends the unsynced mode that createSchema leaves on the connection.
    connection->execute("PRAGMA synchronous = NORMAL");
    return {std::unique_ptr<ResultsStore>(new ResultsStore(std::move(connection))), {}};
}

ResultsStore::Opening ResultsStore::openToRead(const fs::path& file) {
    // The URI form for "immutable": a store in WAL mode otherwise needs its -shm file made beside it.
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char Hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += Hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    uri += "?immutable=1";
    auto connection = std::make_unique<Connection>();
    connection->file = file;
    connection->readOnly = true;
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(uri.c_str(), &raw,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    connection->db.reset(raw);
    if (opened != SQLITE_OK)
        return {nullptr, faultStep(faultOf(opened),
                                   "Cannot open " + file.string() + " to read: " +
                                       (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)))};
    sqlite3_extended_result_codes(raw, 1);
    if (StoreStep identity = connection->checkIdentity(); !identity.ok())
        return {nullptr, std::move(identity)};
    return {std::unique_ptr<ResultsStore>(new ResultsStore(std::move(connection))), {}};
}

// Gives all rows in position order, or none and a failed step. It opens no transaction of its own,
// so replaceRows can call it inside one.
ResultsStore::Reading ResultsStore::readRows() {
    Reading reading;
    auto select = m_connection->prepare(SelectRows);
    if (select.code != SQLITE_OK) {
        reading.step = m_connection->failure(select.code, "Cannot read");
        return reading;
    }
    // Sized once: growing a vector of 100 000 rows moves every row many times over.
    if (const auto count = m_connection->number("SELECT count(*) FROM links"); count.code == SQLITE_OK)
        reading.rows.reserve(static_cast<std::size_t>(count.value));
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.statement.get())) == SQLITE_ROW) {
        StoredRow row = rowOf(select.statement.get());
        // A row without a link is left out, so fewer rows may come back than the count promised.
        if (!row.item.link.empty())
            reading.rows.push_back(std::move(row));
    }
    // The loop also ends on errors. The rows read so far are dropped then, so that part of a list
    // is never taken for the whole.
    if (code != SQLITE_DONE) {
        reading.rows.clear();
        reading.step = m_connection->failure(code, "Cannot read");
    }
    return reading;
}

ResultsStore::CheckReading ResultsStore::readChecks(std::string_view link) {
    CheckReading reading;
    if (!m_connection->hasChecks)
        return reading;
    auto select = m_connection->prepare(SelectChecks);
    if (select.code != SQLITE_OK) {
        reading.step = m_connection->failure(select.code, "Cannot read");
        return reading;
    }
    bind(select.statement.get(), 1, link);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.statement.get())) == SQLITE_ROW)
        reading.checks.push_back(checkOf(select.statement.get()));
    if (code != SQLITE_DONE) {
        reading.checks.clear();
        reading.step = m_connection->failure(code, "Cannot read");
    }
    return reading;
}

ResultsStore::ChecksExport ResultsStore::exportChecks(std::span<const std::string> links) {
    ChecksExport result;
    if (!m_connection->hasChecks || links.empty())
        return result;
    auto select = m_connection->prepare(SelectChecks);
    if (select.code != SQLITE_OK) {
        result.step = m_connection->failure(select.code, "Cannot read");
        return result;
    }
    for (const std::string& link : links) {
        bind(select.statement.get(), 1, std::string_view(link));
        LinkChecks checks{link, {}};
        int code = SQLITE_OK;
        while ((code = sqlite3_step(select.statement.get())) == SQLITE_ROW)
            checks.checks.push_back(checkOf(select.statement.get()));
        sqlite3_reset(select.statement.get());
        if (code != SQLITE_DONE) {
            result.links.clear();
            result.step = m_connection->failure(code, "Cannot read");
            return result;
        }
        if (!checks.checks.empty())
            result.links.push_back(std::move(checks));
    }
    return result;
}

namespace {

int stepStatement(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code;
}

// Records in ascending order, as the store itself adds them, so that its bound prunes alike.
int insertChecks(sqlite3_stmt* insert, const LinkChecks& link) {
    std::int64_t last = 0;
    for (const StoredCheck& check : link.checks) {
        if (check.number <= last)
            continue;
        last = check.number;
        bind(insert, 1, std::string_view(link.link));
        bind(insert, 2, check.number);
        bind(insert, 3, static_cast<std::int64_t>(check.checkedAt.time_since_epoch().count()));
        bind(insert, 4, statusMeaningWords(check.verdict));
        bind(insert, 5, std::int64_t{check.status});
        bind(insert, 6, std::int64_t{check.httpStatus});
        bind(insert, 7, std::string_view(check.reason));
        bind(insert, 8, std::string_view(check.evidence));
        bind(insert, 9, std::int64_t{check.runStart ? 1 : 0});
        if (const int code = stepStatement(insert); code != SQLITE_DONE)
            return code;
    }
    return SQLITE_DONE;
}

} // namespace

StoreStep ResultsStore::importChecks(std::span<const LinkChecks> links) {
    if (links.empty())
        return {};
    Transaction transaction(m_connection->db.get());
    if (transaction.beginCode() != SQLITE_OK)
        return m_connection->failure(transaction.beginCode(), "Cannot write");
    auto remove = m_connection->prepare(DeleteChecksOfHeldLink);
    auto insert = m_connection->prepare(InsertCheckOfHeldLink);
    if (remove.code != SQLITE_OK || insert.code != SQLITE_OK)
        return m_connection->failure(remove.code != SQLITE_OK ? remove.code : insert.code, "Cannot write");
    for (const LinkChecks& link : links) {
        bind(remove.statement.get(), 1, std::string_view(link.link));
        if (const int code = stepStatement(remove.statement.get()); code != SQLITE_DONE)
            return m_connection->failure(code, "Cannot write");
        if (const int code = insertChecks(insert.statement.get(), link); code != SQLITE_DONE)
            return m_connection->failure(code, "Cannot write");
    }
    if (const int code = transaction.commit(); code != SQLITE_OK)
        return m_connection->failure(code, "Cannot write");
    return {};
}

// Packs the rows first so that both overloads share one write path.
StoreStep ResultsStore::writeRows(const std::vector<StoredRow>& rows) {
    PackedRows packed;
    for (const StoredRow& row : rows)
        packed.append(row.position, row.item);
    return writeRows(packed);
}

StoreStep ResultsStore::limitPagesForTests(std::int64_t pages) {
    const auto set = m_connection->number(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
    return set.code == SQLITE_OK ? StoreStep{} : m_connection->failure(set.code, "Cannot limit");
}

StoreStep ResultsStore::writeRows(const PackedRows& rows) {
    const Attempt atOnce = writeRowsAtOnce(rows);
    if (atOnce.step.ok() || (atOnce.code & 0xFF) != SQLITE_FULL)
        return atOnce.step;
    StoreStep whole = atOnce.step;
    // A full disk may still take some: each row alone, until one does not fit.
    auto upsert = m_connection->prepare(UpsertRow);
    if (upsert.code != SQLITE_OK)
        return whole;
    std::size_t kept = 0;
    for (PackedRows::Reader reader(rows); const auto row = reader.next(); ++kept) {
        Transaction transaction(m_connection->db.get());
        if (transaction.beginCode() != SQLITE_OK || stepUpsert(upsert.statement.get(), *row) != SQLITE_DONE ||
            transaction.commit() != SQLITE_OK)
            break;
    }
    whole.detail += "; " + std::to_string(kept) + " of " + std::to_string(rows.rowCount()) + " rows kept";
    return whole;
}

ResultsStore::Attempt ResultsStore::writeRowsAtOnce(const PackedRows& rows) {
    Transaction transaction(m_connection->db.get());
    if (transaction.beginCode() != SQLITE_OK)
        return {m_connection->failure(transaction.beginCode(), "Cannot write"), transaction.beginCode()};
    auto upsert = m_connection->prepare(UpsertRow);
    if (upsert.code != SQLITE_OK)
        return {m_connection->failure(upsert.code, "Cannot write"), upsert.code};
    for (PackedRows::Reader reader(rows); const auto row = reader.next();) {
        if (const int code = stepUpsert(upsert.statement.get(), *row); code != SQLITE_DONE)
            return {m_connection->failure(code, "Cannot write"), code};
    }
    if (const int code = transaction.commit(); code != SQLITE_OK)
        return {m_connection->failure(code, "Cannot write"), code};
    return {};
}

// Rows the store already holds as they are, in their place, are left alone, so that an edit of
// a long list costs the rows it added, removed or moved rather than the whole list.
StoreStep ResultsStore::replaceRows(const std::vector<LinkItem>& rows) {
    Transaction transaction(m_connection->db.get());
    if (transaction.beginCode() != SQLITE_OK)
        return m_connection->failure(transaction.beginCode(), "Cannot write");
    // Read after the write lock is held, so no other process can change the store between this
    // comparison and the writes.
    const Reading current = readRows();
    if (!current.step.ok())
        return current.step;
    // Keys and pointers refer into current.rows, which must not change while the map is used.
    std::unordered_map<std::string_view, const StoredRow*> stored;
    stored.reserve(current.rows.size());
    for (const StoredRow& row : current.rows)
        stored.emplace(row.item.link, &row);
    // If the store holds A, B, C and the new list is A, C, then B is deleted here. Below, A is
    // equal and skipped, and C is written again because its position went from 2 to 1.
    if (StoreStep removed = removeRowsNotIn(rows, current.rows); !removed.ok())
        return removed;
    auto upsert = m_connection->prepare(UpsertRow);
    if (upsert.code != SQLITE_OK)
        return m_connection->failure(upsert.code, "Cannot write");
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const StoreColumns values = storeColumnsOf(static_cast<std::int64_t>(position), rows[position]);
        const auto found = stored.find(rows[position].link);
        // Both sides are compared as store columns, so a difference the store could not hold
        // causes no write.
        if (found != stored.end() && storeColumnsOf(found->second->position, found->second->item) == values)
            continue;
        if (const int code = stepUpsert(upsert.statement.get(), values); code != SQLITE_DONE)
            return m_connection->failure(code, "Cannot write");
    }
    if (const int code = transaction.commit(); code != SQLITE_OK)
        return m_connection->failure(code, "Cannot write");
    return {};
}

// Runs inside the caller's transaction and relies on it to undo the deletions if a later step
// fails.
StoreStep ResultsStore::removeRowsNotIn(const std::vector<LinkItem>& rows,
                                        const std::vector<StoredRow>& stored) {
    // Views the link texts in `rows`, so nothing is copied; each stored link then costs one
    // lookup.
    std::unordered_set<std::string_view> kept;
    kept.reserve(rows.size());
    for (const LinkItem& item : rows)
        kept.insert(item.link);
    auto remove = m_connection->prepare("DELETE FROM links WHERE link = ?1");
    if (remove.code != SQLITE_OK)
        return m_connection->failure(remove.code, "Cannot write");
    for (const StoredRow& row : stored) {
        if (kept.contains(row.item.link))
            continue;
        bind(remove.statement.get(), 1, std::string_view(row.item.link));
        const int code = sqlite3_step(remove.statement.get());
        // Makes the statement ready for the next link; the step's code was saved first.
        sqlite3_reset(remove.statement.get());
        if (code != SQLITE_DONE)
            return m_connection->failure(code, "Cannot write");
    }
    return {};
}

} // namespace bvlc
