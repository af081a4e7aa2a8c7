/*
 * Checks that replacing a file keeps the mode of the old one, and that temporary files left by
 * broken-off saves are told apart by the pid in their names. Each test works in a TempEnvironment
 * of its own. The cleanup test needs real pids, one ended and one running, so it forks and reaps a
 * child before it lays out any file.
 */
#include "core/platform/atomic_file.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, AReplacedFileKeepsItsPermissions) {
    test::TempEnvironment environment;
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        const fs::path file = environment.root() / "report.csv";
        std::ofstream(file) << "old";
        fs::permissions(file, mode);
        // The mode is set before the replacement, so the new file has it only if the call carries
        // it over. With two modes, 0600 and 0640, a fixed default would fail in one of the rounds.
        ASSERT_TRUE(writeFileAtomically(file, "new").ok());
        EXPECT_EQ(fs::status(file).permissions(), mode);
    }
}

// A kill during a save leaves "<file>.tmp-<pid>-<n>"; at the next start only those of processes
// that are gone are removed.
TEST(AtomicFile, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    test::TempEnvironment environment;
    const fs::path folder = environment.root();
    // The pid of a process that has ended: a child's, once it is reaped.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::string mine = std::to_string(getpid());
    // Only the first two names qualify, with the ended pid and a number. Each of the others misses
    // one condition: a live pid, no suffix, x in place of a pid, no number after the last dash.
    const std::vector<std::string> names{"links.bvlist.tmp-" + gone + "-0",
                                         "links.bvlist.tmp-" + gone + "-17",
                                         "links.bvlist.tmp-" + mine + "-0",
                                         "links.bvlist",
                                         "notes.tmp-x-1",
                                         "links.bvlist.tmp-" + gone + "-"};
    for (const std::string& name : names)
        std::ofstream(folder / name) << "x";
    EXPECT_EQ(removeStaleTemporaryFiles(folder), 2u);
    for (const std::string& kept : {"links.bvlist.tmp-" + mine + "-0", std::string("links.bvlist"),
                                    std::string("notes.tmp-x-1"), "links.bvlist.tmp-" + gone + "-"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    EXPECT_FALSE(fs::exists(folder / ("links.bvlist.tmp-" + gone + "-0")));
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(removeStaleTemporaryFiles(folder / "missing"), 0u);
}

} // namespace
} // namespace bvlc
