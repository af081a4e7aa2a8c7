#pragma once

#include "core/platform/sqlite_handle.h"
#include "core/settings/registry_hive.h"

#include <gtest/gtest.h>

#include <string>

namespace bvlc::test {

// Direct SQL on the hive file, to look behind the registry functions or to edit it the way an
// administrator would with the sqlite3 tool.
inline SqliteConnection openHiveFile() {
    sqlite3* raw = nullptr;
    const auto file = hive::registryDbPath();
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return SqliteConnection(raw);
}

inline void executeOnHive(const std::string& sql) {
    const auto db = openHiveFile();
    char* message = nullptr;
    const int code = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

// The first column of the first row as text; "<none>" without a row or on an error.
inline std::string queryHive(const std::string& sql) {
    const auto db = openHiveFile();
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        return "<none>";
    }
    SqliteStatement statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) {
        return "<none>";
    }
    const auto* text = sqlite3_column_text(raw, 0);
    return text ? reinterpret_cast<const char*>(text) : "<null>";
}

} // namespace bvlc::test
