#include "core/results/results_store.h"

#include "core/check/verdict/link_verdict.h"
#include "core/check/verdict/status_meaning.h"
#include "core/platform/sqlite_handle.h"
#include "core/results/packed_rows.h"
#include "core/text/printable_text.h"

#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace bvlc {

namespace fs = std::filesystem;

namespace {

// Two processes may both find the file empty; the second one's schema is then already there.
constexpr const char* CreateSchema = R"(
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
PRAGMA application_id = 1112951890;
PRAGMA user_version = 2;
)";
static_assert(ResultsStoreApplicationId == 1112951890 && ResultsStoreSchemaVersion == 2,
              "CreateSchema writes both numbers");

// A store of schema 1 lacks only the status the server answered; its rows keep 0 (none known).
constexpr const char* UpgradeFromSchema1 =
    "BEGIN IMMEDIATE;"
    "ALTER TABLE links ADD COLUMN http_status INTEGER NOT NULL DEFAULT 0;"
    "PRAGMA user_version = 2;"
    "COMMIT;";

// The columns in the order every statement below names them.
constexpr const char* ColumnList = "position, link, added_at, checked_at, status, verdict, decided, cause, "
                                   "reason, evidence, file_name, file_size, host_support, hoster, "
                                   "last_ok_at, previous_verdict, verdict_changed_at, http_status";
constexpr const char* Schema1Columns = "position,link,added_at,checked_at,status,verdict,decided,cause,"
                                       "reason,evidence,file_name,file_size,host_support,hoster,"
                                       "last_ok_at,previous_verdict,verdict_changed_at";
const std::string ExpectedColumns = std::string(Schema1Columns) + ",http_status";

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

StoreFault faultOf(int code) {
    if (isSqliteLock(code))
        return StoreFault::Locked;
    if (isSqliteDamage(code))
        return StoreFault::Damaged;
    return StoreFault::Unusable;
}

std::optional<StoreTime> timeColumn(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_INTEGER)
        return std::nullopt;
    return StoreTime(std::chrono::seconds(sqlite3_column_int64(statement, column)));
}

std::string textColumn(sqlite3_stmt* statement, int column) {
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
            int index = 0;
            (bind(statement, ++index, value), ...);
        },
        values);
}

// One row through the prepared upsert, which is then ready for the next row.
int stepUpsert(sqlite3_stmt* upsert, const StoreColumns& values) {
    bindRow(upsert, values);
    const int code = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    return code;
}

} // namespace

fs::path resultsStorePathIn(const fs::path& dataFolder) {
    if (dataFolder.empty())
        return {};
    return dataFolder / ResultsStoreFileName;
}

struct ResultsStore::Connection {
    SqliteConnection db;
    fs::path file;

    StoreStep failure(int code, std::string_view doing) const {
        return faultStep(faultOf(code),
                         std::string(doing) + " " + file.string() + ": " + sqlite3_errmsg(db.get()));
    }

    struct Prepared {
        SqliteStatement statement;
        int code = SQLITE_OK;
    };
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
    Number number(const std::string& sql) const {
        auto prepared = prepare(sql);
        if (prepared.code != SQLITE_OK)
            return {0, prepared.code};
        const int code = sqlite3_step(prepared.statement.get());
        if (code != SQLITE_ROW)
            return {0, code == SQLITE_DONE ? SQLITE_OK : code};
        return {sqlite3_column_int64(prepared.statement.get(), 0), SQLITE_OK};
    }

    StoreStep checkIdentity() const;
    StoreStep createSchema() const;
};

// Our file, an empty one (made now), or one that must be set aside.
StoreStep ResultsStore::Connection::checkIdentity() const {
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
    const Number version = number("PRAGMA user_version");
    if (version.code != SQLITE_OK)
        return failure(version.code, "Cannot read");
    if (version.value > ResultsStoreSchemaVersion)
        return faultStep(StoreFault::Newer, file.string() + " was written by a newer version (schema " +
                                                std::to_string(version.value) + ")");
    auto columns = prepare("SELECT group_concat(name, ',') FROM pragma_table_info('links')");
    if (columns.code != SQLITE_OK)
        return failure(columns.code, "Cannot read");
    const int code = sqlite3_step(columns.statement.get());
    if (code != SQLITE_ROW)
        return failure(code, "Cannot read");
    const std::string found = textColumn(columns.statement.get(), 0);
    columns.statement.reset();
    if (version.value == 1 && found == Schema1Columns) {
        if (const int upgrade = execute(UpgradeFromSchema1); upgrade != SQLITE_OK) {
            StoreStep step = failure(upgrade, "Cannot upgrade");
            execute("ROLLBACK");
            return step;
        }
        return {};
    }
    if (found != ExpectedColumns || version.value < ResultsStoreSchemaVersion)
        return faultStep(StoreFault::Damaged, file.string() + " has a links table of another shape");
    return {};
}

StoreStep ResultsStore::Connection::createSchema() const {
    // A new file is made in the mode it is used in: made in the default mode and then switched,
    // it cost two synced transactions (eight waits for the disk) before a run could begin.
    // Nothing in the new file needs syncing yet: lost or torn by a crash of the system, it is an
    // empty store that the next start makes again or sets aside.
    execute("PRAGMA synchronous = OFF");
    if (const auto wal = number("PRAGMA journal_mode = WAL"); wal.code != SQLITE_OK)
        return failure(wal.code, "Cannot create");
    const std::string script = std::string("BEGIN IMMEDIATE;") + CreateSchema + "COMMIT;";
    if (const int code = execute(script.c_str()); code != SQLITE_OK) {
        StoreStep step = failure(code, "Cannot create");
        execute("ROLLBACK");
        return step;
    }
    return {};
}

ResultsStore::ResultsStore(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

ResultsStore::~ResultsStore() = default;

ResultsStore::Opening ResultsStore::open(const fs::path& file, std::chrono::milliseconds lockWait) {
    auto connection = std::make_unique<Connection>();
    connection->file = file;
    std::error_code ignored;
    if (file.has_parent_path())
        fs::create_directories(file.parent_path(), ignored);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    connection->db.reset(raw);
    if (opened != SQLITE_OK) {
        std::string detail = "Cannot open " + file.string() + ": " +
                             (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
        return {nullptr, faultStep(faultOf(opened), std::move(detail))};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));
    // Whose file it is comes first: another program's file is never changed, not even its mode.
    if (StoreStep identity = connection->checkIdentity(); !identity.ok())
        return {nullptr, std::move(identity)};
    // Readers never wait for a writer in this mode; a commit survives a killed process once the
    // log has it, which NORMAL syncing keeps quick.
    if (const auto wal = connection->number("PRAGMA journal_mode = WAL"); wal.code != SQLITE_OK)
        return {nullptr, connection->failure(wal.code, "Cannot open")};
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
        if (!row.item.link.empty())
            reading.rows.push_back(std::move(row));
    }
    if (code != SQLITE_DONE) {
        reading.rows.clear();
        reading.step = m_connection->failure(code, "Cannot read");
    }
    return reading;
}

namespace {

// Rolls back unless committed, so that a failed write leaves the store as it was.
class Transaction {
public:
    explicit Transaction(sqlite3* db)
        : m_db(db), m_code(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) {}
    ~Transaction() {
        if (m_code == SQLITE_OK && !m_committed)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    int beginCode() const { return m_code; }
    int commit() {
        const int code = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        m_committed = code == SQLITE_OK;
        return code;
    }

private:
    sqlite3* m_db;
    int m_code;
    bool m_committed = false;
};

} // namespace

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
    const Reading current = readRows();
    if (!current.step.ok())
        return current.step;
    std::unordered_map<std::string_view, const StoredRow*> stored;
    stored.reserve(current.rows.size());
    for (const StoredRow& row : current.rows)
        stored.emplace(row.item.link, &row);
    if (StoreStep removed = removeRowsNotIn(rows, current.rows); !removed.ok())
        return removed;
    auto upsert = m_connection->prepare(UpsertRow);
    if (upsert.code != SQLITE_OK)
        return m_connection->failure(upsert.code, "Cannot write");
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const StoreColumns values = storeColumnsOf(static_cast<std::int64_t>(position), rows[position]);
        const auto found = stored.find(rows[position].link);
        if (found != stored.end() && storeColumnsOf(found->second->position, found->second->item) == values)
            continue;
        if (const int code = stepUpsert(upsert.statement.get(), values); code != SQLITE_DONE)
            return m_connection->failure(code, "Cannot write");
    }
    if (const int code = transaction.commit(); code != SQLITE_OK)
        return m_connection->failure(code, "Cannot write");
    return {};
}

StoreStep ResultsStore::removeRowsNotIn(const std::vector<LinkItem>& rows,
                                        const std::vector<StoredRow>& stored) {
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
        sqlite3_reset(remove.statement.get());
        if (code != SQLITE_DONE)
            return m_connection->failure(code, "Cannot write");
    }
    return {};
}

} // namespace bvlc
