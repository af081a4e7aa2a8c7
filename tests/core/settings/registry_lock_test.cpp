/*
 * Checks that registry reads and writes work while another connection holds the database locked.
 * ForeignLock plays the other program: it opens the hive file itself and keeps a transaction open
 * until released. Writes made meanwhile are held in memory, can be read back through the registry
 * functions, and reach the file with a later write or at process end. Queries through queryHive
 * use their own connection and so show what the file really holds.
 */
#include "core/settings/registry.h"

#include "core/settings/hive_inspection.h"
#include "support/child_process.h"
#include "support/log_capture.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bvlc {
namespace {

constexpr std::string_view Key = "\\Software\\Brantevo\\BvLinkChecker1\\Settings";

// A second connection, as another program would hold it, with an open transaction.
class ForeignLock {
public:
    // The begin statement picks the lock: IMMEDIATE blocks other writers, and EXCLUSIVE also
    // blocks readers unless the file is in WAL mode.
    explicit ForeignLock(const char* begin) : m_db(test::openHiveFile()) {
        Run(begin);
        // A real change inside the transaction, undone by the later ROLLBACK.
        Run("CREATE TABLE IF NOT EXISTS held(x)");
    }
    ~ForeignLock() { release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    // May be called early and again by the destructor: once the connection is reset, further calls
    // do nothing.
    void release() {
        if (m_db) {
            Run("ROLLBACK");
            m_db.reset();
        }
    }

private:
    void Run(const char* sql) {
        // ASSERT_EQ needs a function returning void, so it cannot stand in the constructor itself.
        // On failure it leaves only Run, not the caller.
        ASSERT_EQ(sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    SqliteConnection m_db;
};

class RegistryLock : public ::testing::Test {
protected:
    test::TempEnvironment m_environment;
};

TEST_F(RegistryLock, ReadersSeeStoredValuesWhileAnotherProgramWrites) {
    // The first write creates the file and switches it to WAL, which is what lets the read below
    // pass the lock.
    ASSERT_TRUE(regWriteInteger(Key, "CheckTimeout", 7));
    EXPECT_EQ(test::queryHive("PRAGMA journal_mode"), "wal");

    ForeignLock lock("BEGIN EXCLUSIVE");
    EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 7);
}

TEST_F(RegistryLock, AWriteDuringALockIsKeptReadBackAndStoredOnceTheLockIsGone) {
    ASSERT_TRUE(regWriteInteger(Key, "CheckTimeout", 7));
    test::LogCapture log;
    {
        ForeignLock lock("BEGIN IMMEDIATE");
        const std::vector<std::uint8_t> data = {1, 2, 3};
        EXPECT_TRUE(regWriteStream(Key, "Data", data));
        EXPECT_TRUE(regWriteInteger(Key, "CheckTimeout", 9));
        EXPECT_EQ(regReadStream(Key, "data"), data); // value names ignore letter case
        EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 9);
        // The file has no such row yet, so the value read back above came from memory.
        EXPECT_EQ(test::queryHive("SELECT count(*) FROM reg_values WHERE name = 'Data'"), "0");
    }
    ASSERT_FALSE(log.lines().empty());
    EXPECT_TRUE(log.lines()[0].starts_with("warning|Settings store ")) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("\"Data\""), std::string::npos) << log.lines()[0];

    // This write carries the earlier pending ones with it into the file; its own value does not
    // matter.
    EXPECT_TRUE(regWriteBool(Key, "NoLogFile", false));
    EXPECT_EQ(test::queryHive("SELECT hex(data) FROM reg_values WHERE name = 'Data'"), "010203");
    EXPECT_EQ(test::queryHive("SELECT data FROM reg_values WHERE name = 'CheckTimeout'"), "9");
}

TEST_F(RegistryLock, AFileStillInRollbackModeLockedByAnotherProgramLosesNeitherStoredValuesNorWrites) {
    std::filesystem::create_directories(hive::registryDbPath().parent_path());
    test::executeOnHive("PRAGMA journal_mode = DELETE");
    // Made by hand in the layout the registry expects, since another layout would be set aside as
    // damaged.
    test::executeOnHive(
        "CREATE TABLE reg_values(key TEXT COLLATE NOCASE, name TEXT COLLATE NOCASE, type INTEGER, "
        "data, PRIMARY KEY(key, name))");
    test::executeOnHive("INSERT INTO reg_values VALUES('" + std::string(Key) + "', 'Data', 3, X'010203')");
    test::LogCapture log;
    {
        ForeignLock lock("BEGIN EXCLUSIVE");
        EXPECT_FALSE(regValueExists(Key, "Data")); // cannot be read for now, and is not waited for
        // What start-up stores for a value it found missing must not replace the one it could not see.
        EXPECT_TRUE(regWriteStream(Key, "Data", std::vector<std::uint8_t>{0}));
        // CheckTimeout has no row in the file, so unlike the pending "Data" this write is stored
        // later.
        EXPECT_TRUE(regWriteInteger(Key, "CheckTimeout", 9));
        EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 9);
    }
    EXPECT_TRUE(regWriteBool(Key, "NoLogFile", false));
    EXPECT_EQ(test::queryHive("SELECT hex(data) FROM reg_values WHERE name = 'Data'"), "010203");
    EXPECT_EQ(test::queryHive("SELECT data FROM reg_values WHERE name = 'CheckTimeout'"), "9");
    EXPECT_EQ(test::queryHive("PRAGMA journal_mode"), "wal");

    // Once the value could be read, writing it replaces it as usual.
    EXPECT_TRUE(regReadStream(Key, "Data").has_value());
    EXPECT_TRUE(regWriteStream(Key, "Data", std::vector<std::uint8_t>{4}));
    EXPECT_EQ(test::queryHive("SELECT hex(data) FROM reg_values WHERE name = 'Data'"), "04");
}

TEST_F(RegistryLock, WhatIsStillPendingIsStoredWhenTheProcessEnds) {
    ASSERT_TRUE(regWriteInteger(Key, "CheckTimeout", 7));
    test::ChildProcess child([]() -> int {
        ForeignLock lock("BEGIN IMMEDIATE");
        regWriteInteger(Key, "CheckTimeout", 11);
        // std::exit does not destroy local objects, so the lock has to be released by hand before
        // the exit-time store runs.
        lock.release();
        std::exit(0); // runs the exit-time store, which a plain return from here would skip
    });
    ASSERT_EQ(child.wait(), 0);
    EXPECT_EQ(regReadInteger(Key, "CheckTimeout"), 11);
}

} // namespace
} // namespace bvlc
