#include "core/platform/single_instance_lock.h"

#include "support/child_process.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bvlc {
namespace {

constexpr std::string_view LockName = "BrantevoLC_test";

// Exit status of a child that tries the lock: its state's number.
int tryLockInChild() {
    test::ChildProcess child([] { return static_cast<int>(SingleInstanceLock(LockName).state()); });
    return child.wait().value_or(-1);
}

TEST(SingleInstanceLock, ASecondProcessFindsItHeldUntilTheFirstLetsGo) {
    test::TempEnvironment environment;
    {
        SingleInstanceLock first(LockName);
        ASSERT_EQ(first.state(), SingleInstanceLock::State::Acquired);
        EXPECT_EQ(tryLockInChild(), 1);
    }
    EXPECT_EQ(tryLockInChild(), 0);
}

// Only a folder no one else may write to can hold the lock: the runtime folder when it is one,
// else a folder of the user's cache made private for it, never the shared temp folder.
TEST(SingleInstanceLock, LivesInAFolderOnlyTheUserCanWriteTo) {
    test::TempEnvironment environment;
    EXPECT_EQ(singleInstanceLockFile(), environment.runtimeDir() / "BrantevoLC_1.0.lock");

    environment.set("TMPDIR", environment.root().string());
    const auto shared = environment.root() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const auto privateFolder = environment.root() / "cache" / "BrantevoLC-lock";
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>(), std::optional<std::string>("relative"),
          std::optional<std::string>((environment.root() / "missing").string()),
          std::optional<std::string>(shared.string())}) {
        SCOPED_TRACE(runtime.value_or("(none)"));
        environment.set("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(singleInstanceLockFile(), privateFolder / "BrantevoLC_1.0.lock");
        EXPECT_EQ(std::filesystem::status(privateFolder).permissions(), std::filesystem::perms::owner_all);
    }
    std::filesystem::permissions(privateFolder, std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(singleInstanceLockFile(), std::filesystem::path()) << "a folder others may write to is refused";
    SingleInstanceLock lock(LockName);
    EXPECT_EQ(lock.state(), SingleInstanceLock::State::Unavailable);
    EXPECT_FALSE(lock.problem().empty());
}

// A lock file another user made (and holds) is not trusted: it must not keep the program from
// starting.
TEST(SingleInstanceLock, ALockFileOfAnotherUserStopsNobody) {
    test::TempEnvironment environment;
    const auto file = environment.runtimeDir() / "BrantevoLC_test.lock";
    const int planted = open(file.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(planted, 0);
    if (fchown(planted, 65534, 65534) != 0) {
        close(planted);
        GTEST_SKIP() << "needs root to make a file of another user";
    }
    fchmod(planted, 0666);
    ASSERT_EQ(flock(planted, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(tryLockInChild(), static_cast<int>(SingleInstanceLock::State::Foreign));
    SingleInstanceLock lock(LockName);
    EXPECT_FALSE(lock.anotherInstanceRuns());
    EXPECT_NE(lock.problem().find("another user"), std::string::npos) << lock.problem();
    close(planted);
}

TEST(SingleInstanceLock, AFileThatCannotBeOpenedStopsNobody) {
    test::TempEnvironment environment;
    std::filesystem::create_directory(environment.runtimeDir() / "BrantevoLC_test.lock");
    SingleInstanceLock lock(LockName);
    EXPECT_EQ(lock.state(), SingleInstanceLock::State::Unavailable);
    EXPECT_FALSE(lock.anotherInstanceRuns());
}

} // namespace
} // namespace bvlc
