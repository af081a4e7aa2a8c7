#include "core/settings/registry_hive.h"

#include "core/log/log.h"
#include "core/platform/error_text.h"
#include "core/platform/set_aside_file.h"
#include "core/platform/sqlite_handle.h"
#include "core/platform/xdg_dirs.h"
#include "core/settings/hive_lock_memory.h"
#include "core/settings/pending_hive_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>

namespace bvlc::hive {

namespace fs = std::filesystem;

namespace {

// How long a call waits while another process holds the hive locked. Readers in WAL mode never
// meet a writer's lock; these waits only cover a file still in rollback mode, another writer, and
// a process that keeps the file locked. Once a call found the hive locked, the calls of the next
// moments do not wait at all, so that a start-up with many reads and writes stays quick whatever
// the lock.
constexpr int ReadWaitMilliseconds = 100;
constexpr int WriteWaitMilliseconds = 500;
// At exit there is no window to keep responsive: the last chance to store what is pending.
constexpr int ExitWaitMilliseconds = 2000;

LockMemory readLocks(std::chrono::seconds(2));
LockMemory writeLocks(std::chrono::seconds(2));
std::atomic<bool> lockReported{false};
std::atomic<bool> permissionReported{false};

constexpr const char* CreateKeysTable =
    "CREATE TABLE IF NOT EXISTS reg_keys(path TEXT PRIMARY KEY COLLATE NOCASE)";
constexpr const char* CreateValuesTable =
    "CREATE TABLE IF NOT EXISTS reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, "
    "type INTEGER, data, PRIMARY KEY(key, name))";

// The columns, key order and key collation of our tables; a table that is missing is created by
// the first write, a table of the same name with another shape belongs to something else.
constexpr const char* TableShapeQuery =
    "SELECT (SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('reg_keys')),"
    " (SELECT group_concat(name || ':' || pk, ',') FROM pragma_table_info('reg_values')),"
    " (SELECT group_concat(x.name || ':' || x.coll, ',') FROM pragma_index_list('reg_keys') l,"
    "   pragma_index_xinfo(l.name) x WHERE l.origin = 'pk' AND x.key = 1),"
    " (SELECT group_concat(x.name || ':' || x.coll, ',') FROM pragma_index_list('reg_values') l,"
    "   pragma_index_xinfo(l.name) x WHERE l.origin = 'pk' AND x.key = 1)";
constexpr const char* ExpectedTableShape[] = {"path:1", "key:1,name:2,type:0,data:0", "path:NOCASE",
                                              "key:NOCASE,name:NOCASE"};

// One open connection to the hive. Remembers whether SQLite found the file damaged, so that the
// caller can set the file aside once the connection is closed.
class HiveSession {
public:
    static std::optional<HiveSession> open(const fs::path& file, bool allowCreate, int waitMilliseconds) {
        sqlite3* raw = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | (allowCreate ? SQLITE_OPEN_CREATE : 0);
        const int code = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
        SqliteConnection connection(raw);
        if (code != SQLITE_OK) {
            return std::nullopt;
        }
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, waitMilliseconds);
        return HiveSession(std::move(connection));
    }

    SqliteStatement prepare(const char* sql) {
        sqlite3_stmt* raw = nullptr;
        record(sqlite3_prepare_v2(m_db.get(), sql, -1, &raw, nullptr));
        return SqliteStatement(raw);
    }

    int step(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        record(code);
        return code;
    }

    bool execute(const char* sql) {
        auto statement = prepare(sql);
        return statement && step(statement.get()) == SQLITE_DONE;
    }

    // Readers never wait for a writer in this mode; the setting stays with the file.
    void useWriteAheadLog() {
        auto statement = prepare("PRAGMA journal_mode = WAL");
        if (statement) {
            step(statement.get());
        }
    }

    // Marks tables of our names but another shape as damage: every write to them would fail.
    void checkTableShape() {
        auto statement = prepare(TableShapeQuery);
        if (!statement || step(statement.get()) != SQLITE_ROW) {
            return; // locked or unreadable: that is found and handled by the operation itself
        }
        for (int column = 0; column < 4; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
            if (text != nullptr && std::string_view(text) != ExpectedTableShape[column]) {
                m_damage = "its settings tables have another layout";
                return;
            }
        }
    }

    int changes() const { return sqlite3_changes(m_db.get()); }
    bool damaged() const { return !m_damage.empty(); }
    const std::string& damage() const { return m_damage; }
    bool foundLock() const { return m_foundLock; }

private:
    explicit HiveSession(SqliteConnection db) : m_db(std::move(db)) {}

    void record(int code) {
        if (isSqliteDamage(code) && m_damage.empty()) {
            m_damage = sqlite3_errmsg(m_db.get());
        }
        m_foundLock = m_foundLock || isSqliteLock(code);
    }

    SqliteConnection m_db;
    std::string m_damage;
    bool m_foundLock = false;
};

// Rolls back unless committed, so that a failed write leaves the hive as it was.
class WriteTransaction {
public:
    explicit WriteTransaction(HiveSession& session)
        : m_session(session), m_begun(session.execute("BEGIN IMMEDIATE")) {}
    ~WriteTransaction() {
        if (m_begun && !m_committed) {
            m_session.execute("ROLLBACK");
        }
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool begun() const { return m_begun; }
    bool commit() {
        m_committed = m_session.execute("COMMIT");
        return m_committed;
    }

private:
    HiveSession& m_session;
    bool m_begun;
    bool m_committed = false;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

struct BindData {
    sqlite3_stmt* statement;
    int index;
    void operator()(std::monostate) const { sqlite3_bind_null(statement, index); }
    void operator()(std::int64_t value) const { sqlite3_bind_int64(statement, index, value); }
    void operator()(double value) const { sqlite3_bind_double(statement, index, value); }
    void operator()(const std::string& text) const { bindText(statement, index, text); }
    void operator()(const std::vector<std::uint8_t>& bytes) const {
        // A null pointer would bind SQL NULL; an empty value is a zero-length blob.
        if (bytes.empty()) {
            sqlite3_bind_zeroblob(statement, index, 0);
        } else {
            sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
        }
    }
};

StoredData columnData(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        return bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
    }
    default:
        return std::monostate{};
    }
}

// The key and each of its parents, outermost first: "\A", "\A\B", "\A\B\C".
std::vector<std::string_view> keyAndParents(std::string_view normalized) {
    std::vector<std::string_view> keys;
    for (std::size_t end = normalized.find('\\', 1); end != std::string_view::npos;
         end = normalized.find('\\', end + 1)) {
        keys.push_back(normalized.substr(0, end));
    }
    keys.push_back(normalized);
    return keys;
}

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(const fs::path& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

// Keeps the damaged file (and any journal SQLite left beside it, which must not be replayed into
// a fresh hive) under a new name. True when the next attempt may open a fresh hive.
bool setAside(const fs::path& file, const std::optional<FileIdentity>& damagedIdentity,
              const std::string& reason) {
    if (identityOf(file) != damagedIdentity) {
        return true; // another process has already set it aside
    }
    const SetAsideResult moved = setDatabaseAside(file, ".corrupt-", fileNameTimeStamp());
    if (moved.movedTo.empty()) {
        logError("Settings store " + file.string() + " is damaged (" + reason +
                 ") and could not be moved aside: " + moved.error);
        return false;
    }
    logError("Settings store " + file.string() + " is damaged (" + reason + "); moved aside as " +
             moved.movedTo.string() + ", starting with empty settings");
    return true;
}

// Readers and deleters never bring a hive into being; writers do.
enum class Opening { ExistingOnly, CreateIfMissing };

bool isPermissionError(int error) {
    return error == EACCES || error == EPERM;
}

// A file this user may not read is no damage: it stays where it is, and is reported once.
void reportNoPermission(const fs::path& file, int error) {
    if (!permissionReported.exchange(true)) {
        logError("Settings store " + file.string() + " cannot be used (" + errorText(error) +
                 "); it is left as it is and settings are neither loaded nor saved");
    }
}

// Runs `operation` on a fresh connection. A damaged file, or one whose tables have another
// layout, is set aside and the operation runs once more on a fresh hive. `missing` is the result
// whenever there is no usable hive. `foundLock` tells whether another process held the hive.
template <class Result, class Operation>
Result runOnHive(Opening opening, int waitMilliseconds, Result missing, bool& foundLock,
                 Operation operation) {
    foundLock = false;
    const fs::path file = registryDbPath();
    if (file.empty()) {
        return missing;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code error;
        if (opening == Opening::CreateIfMissing) {
            fs::create_directories(file.parent_path(), error);
        } else if (!fs::exists(file, error)) {
            return missing;
        }
        const auto identity = identityOf(file);
        if (identity && access(file.c_str(), R_OK) != 0) {
            const int reason = errno;
            if (isPermissionError(reason)) {
                reportNoPermission(file, reason);
                return missing;
            }
            if (!setAside(file, identity, errorText(reason))) {
                return missing;
            }
            continue;
        }
        auto session = HiveSession::open(file, opening == Opening::CreateIfMissing, waitMilliseconds);
        if (!session) {
            return missing;
        }
        session->checkTableShape();
        // A lock found by the check would only be waited for once more by the operation.
        Result result = session->damaged() || session->foundLock() ? missing : operation(*session);
        foundLock = session->foundLock();
        if (!session->damaged()) {
            return result;
        }
        const std::string reason = session->damage();
        session.reset(); // close before the file moves
        if (!setAside(file, identity, reason)) {
            return missing;
        }
    }
    return missing;
}

PendingWrites& pendingWrites() {
    static PendingWrites pending;
    return pending;
}

enum class StoreOutcome { Stored, Locked, Failed };

bool storeOne(HiveSession& session, const PendingWrite& write) {
    auto insertKey = session.prepare("INSERT OR IGNORE INTO reg_keys(path) VALUES(?1)");
    if (!insertKey) {
        return false;
    }
    for (std::string_view path : keyAndParents(write.key)) {
        sqlite3_reset(insertKey.get());
        bindText(insertKey.get(), 1, path);
        if (session.step(insertKey.get()) != SQLITE_DONE) {
            return false;
        }
    }
    auto upsert = session.prepare(
        write.onlyIfAbsent ? "INSERT OR IGNORE INTO reg_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
                           : "INSERT INTO reg_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4) "
                             "ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, "
                             "data = excluded.data");
    if (!upsert) {
        return false;
    }
    bindText(upsert.get(), 1, write.key);
    bindText(upsert.get(), 2, write.name);
    sqlite3_bind_int64(upsert.get(), 3, static_cast<std::int64_t>(write.type));
    std::visit(BindData{upsert.get(), 4}, write.data);
    return session.step(upsert.get()) == SQLITE_DONE;
}

// Every pending write in one transaction, so that their order and atomicity hold.
bool tryStorePending(const std::vector<PendingWrite>& writes, int waitMilliseconds, bool& foundLock) {
    return runOnHive(Opening::CreateIfMissing, waitMilliseconds, false, foundLock, [&](HiveSession& session) {
        session.useWriteAheadLog();
        session.execute("PRAGMA synchronous = FULL");
        WriteTransaction transaction(session);
        if (!transaction.begun() || !session.execute(CreateKeysTable) ||
            !session.execute(CreateValuesTable)) {
            return false;
        }
        for (const PendingWrite& write : writes) {
            if (!storeOne(session, write)) {
                return false;
            }
        }
        return transaction.commit();
    });
}

// SQLite answers some lock conflicts at once instead of waiting (to break a deadlock, or while a
// journal changes mode); those are tried again until the wait is used up.
StoreOutcome storePending(int waitMilliseconds) {
    const auto writes = pendingWrites().snapshot();
    if (writes.empty()) {
        return StoreOutcome::Stored;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
    bool foundLock = false;
    bool stored = tryStorePending(writes, waitMilliseconds, foundLock);
    while (!stored && foundLock && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        stored =
            tryStorePending(writes, static_cast<int>(std::max<std::int64_t>(left.count(), 0)), foundLock);
    }
    writeLocks.note(!stored && foundLock);
    if (stored) {
        pendingWrites().settle(writes);
        if (lockReported.exchange(false)) {
            logInfo("Settings store " + registryDbPath().string() +
                    " is free again; the kept values are saved");
        }
        return StoreOutcome::Stored;
    }
    return foundLock ? StoreOutcome::Locked : StoreOutcome::Failed;
}

std::string valueNames(const std::vector<PendingWrite>& writes) {
    std::string names;
    for (const PendingWrite& write : writes) {
        names += (names.empty() ? "\"" : ", \"") + write.name + "\"";
    }
    return names;
}

// What is still pending when the process ends gets one longer try; what fails then is named.
struct StoreAtExit {
    ~StoreAtExit() {
        try {
            const auto writes = pendingWrites().snapshot();
            if (!writes.empty() && storePending(ExitWaitMilliseconds) != StoreOutcome::Stored) {
                logError("Settings store " + registryDbPath().string() +
                         " stayed locked; not saved: " + valueNames(writes));
            }
        } catch (...) {
            // Out of memory at exit: the values are lost either way, and a throw here would abort.
        }
    }
};

void keepUntilUnlocked(const std::string& key, std::string_view name) {
    if (!lockReported.exchange(true)) {
        logWarning("Settings store " + registryDbPath().string() + " is locked by another program; \"" +
                   std::string(name) + "\" under " + key + " is kept and saved once it is free");
    }
    // Made after the logger's own statics, which the line above brought into being, so it is
    // destroyed, and may still log, before them.
    static StoreAtExit storeAtExit;
}

} // namespace

fs::path registryDbPath() {
    const fs::path config = xdgConfigHome();
    return config.empty() ? config : config / "Brantevo" / "registry.db";
}

std::optional<std::string> normalizeKeyPath(std::string_view keyPath) {
    while (!keyPath.empty() && keyPath.front() == '\\') {
        keyPath.remove_prefix(1);
    }
    while (!keyPath.empty() && keyPath.back() == '\\') {
        keyPath.remove_suffix(1);
    }
    if (keyPath.empty() || keyPath.find("\\\\") != std::string_view::npos) {
        return std::nullopt;
    }
    return "\\" + std::string(keyPath);
}

std::optional<StoredValue> readValue(std::string_view keyPath, std::string_view name) {
    const auto key = normalizeKeyPath(keyPath);
    if (!key) {
        return std::nullopt;
    }
    if (auto pending = pendingWrites().find(*key, name)) {
        return pending;
    }
    bool foundLock = false;
    auto value = runOnHive(
        Opening::ExistingOnly, readLocks.waitMilliseconds(ReadWaitMilliseconds), std::optional<StoredValue>{},
        foundLock, [&](HiveSession& session) {
            auto statement =
                session.prepare("SELECT type, data FROM reg_values WHERE key = ?1 AND name = ?2");
            if (!statement) {
                return std::optional<StoredValue>{}; // no tables yet
            }
            bindText(statement.get(), 1, *key);
            bindText(statement.get(), 2, name);
            if (session.step(statement.get()) != SQLITE_ROW) {
                return std::optional<StoredValue>{};
            }
            const bool typeIsNumber = sqlite3_column_type(statement.get(), 0) == SQLITE_INTEGER;
            return std::optional<StoredValue>(StoredValue{
                typeIsNumber ? sqlite3_column_int64(statement.get(), 0) : 0, columnData(statement.get(), 1)});
        });
    readLocks.note(foundLock);
    pendingWrites().noteRead(*key, name, foundLock);
    return value;
}

bool writeValue(std::string_view keyPath, std::string_view name, ValueType type, const StoredData& data) {
    const auto key = normalizeKeyPath(keyPath);
    if (!key) {
        return false;
    }
    pendingWrites().keep(*key, std::string(name), type, data);
    switch (storePending(writeLocks.waitMilliseconds(WriteWaitMilliseconds))) {
    case StoreOutcome::Stored:
        return true;
    case StoreOutcome::Locked:
        keepUntilUnlocked(*key, name);
        return true;
    case StoreOutcome::Failed:
        break;
    }
    // Whatever stops this write stops the older pending ones as well.
    pendingWrites().clear();
    return false;
}

bool deleteValue(std::string_view keyPath, std::string_view name) {
    const auto key = normalizeKeyPath(keyPath);
    if (!key) {
        return false;
    }
    const bool forgotPending = pendingWrites().forget(*key, name);
    bool foundLock = false;
    const bool deleted =
        runOnHive(Opening::ExistingOnly, writeLocks.waitMilliseconds(WriteWaitMilliseconds), false, foundLock,
                  [&](HiveSession& session) {
                      auto statement = session.prepare("DELETE FROM reg_values WHERE key = ?1 AND name = ?2");
                      if (!statement) {
                          return false;
                      }
                      bindText(statement.get(), 1, *key);
                      bindText(statement.get(), 2, name);
                      return session.step(statement.get()) == SQLITE_DONE && session.changes() > 0;
                  });
    return deleted || forgotPending;
}

} // namespace bvlc::hive
