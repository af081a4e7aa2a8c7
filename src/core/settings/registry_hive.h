#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The per-user hive behind the registry functions: one SQLite file,
// $XDG_CONFIG_HOME/Brantevo/registry.db (default ~/.config), with the tables
//   reg_keys(path TEXT PRIMARY KEY COLLATE NOCASE)
//   reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, type INTEGER, data,
//              PRIMARY KEY(key, name))
// Key paths are kept as "\Software\Brantevo\…" (leading backslash, no trailing one); `type` is the
// Windows type number (1 string as TEXT, 3 binary as BLOB, 4 DWORD as INTEGER). Administrators may
// edit the file with the sqlite3 tool, so every read checks what it finds.
//
// Each call opens the file, does one statement or one transaction and closes it. The file keeps
// SQLite's write-ahead log, so readers never wait for a writer. A damaged file, or one whose tables
// have another layout, is moved aside as "registry.db.corrupt-<time>" (an error is logged) and the
// call goes on with a fresh, empty hive. A file this user may not read is reported and left alone.
// A write that finds the file locked by another process waits briefly; if the lock holds, the
// value is kept in memory (reads see it), stored with the next write or at the latest when the
// process ends, and a warning is logged. A write that follows a read a lock kept out (a default for
// a value that seemed missing) never replaces the value in the file.
namespace bvlc::hive {

enum class ValueType : std::int64_t { String = 1, Binary = 3, Dword = 4 };

// A value's data in the storage class SQLite holds it in.
using StoredData = std::variant<std::monostate, std::int64_t, double, std::string, std::vector<std::uint8_t>>;

struct StoredValue {
    std::int64_t type = 0; // as stored; not necessarily one of ValueType
    StoredData data;
};

// The hive file; empty when neither XDG_CONFIG_HOME nor a home folder is known.
std::filesystem::path registryDbPath();

// Key paths as the hive stores them: one leading backslash, no trailing one. Nullopt for a path
// with an empty component or no component at all.
std::optional<std::string> normalizeKeyPath(std::string_view keyPath);

// Never creates the file or a key. Nullopt when the key or value is missing or cannot be read.
std::optional<StoredValue> readValue(std::string_view keyPath, std::string_view name);

// Creates the file, the key and every parent key as needed; atomic and durable, or kept for later
// while another process holds the file locked (then still true).
bool writeValue(std::string_view keyPath, std::string_view name, ValueType type, const StoredData& data);

// True when the value existed and is gone. Never creates the file or a key.
bool deleteValue(std::string_view keyPath, std::string_view name);

} // namespace bvlc::hive
