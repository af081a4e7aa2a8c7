/*
 * Gives SQLite handles unique_ptr owners that release them at scope end.
 */
#pragma once

#include <sqlite3.h>

#include <memory>

// Owners of SQLite's connection and statement handles.
namespace bvlc {

struct SqliteConnectionCloser {
    // The v2 close waits for unfinalized statements, so connection and statement owners may be
    // destroyed in either order.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;

struct SqliteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

} // namespace bvlc
