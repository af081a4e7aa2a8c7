#include "core/platform/single_instance_lock.h"

#include "support/child_process.h"
#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace bvlc {
namespace {

constexpr std::string_view LockName = "BrantevoLC_test";

// Exit status of a child that tries the lock: 0 acquired, 1 held elsewhere, 2 unavailable.
int TryLockInChild() {
    test::ChildProcess child([] { return static_cast<int>(SingleInstanceLock(LockName).state()); });
    return child.Wait().value_or(-1);
}

TEST(SingleInstanceLock, ASecondProcessFindsItHeldUntilTheFirstLetsGo) {
    test::TempEnvironment environment;
    {
        SingleInstanceLock first(LockName);
        ASSERT_EQ(first.state(), SingleInstanceLock::State::Acquired);
        EXPECT_EQ(TryLockInChild(), 1);
    }
    EXPECT_EQ(TryLockInChild(), 0);
}

TEST(SingleInstanceLock, LivesInTheRuntimeFolderElseInTempWithTheUserId) {
    test::TempEnvironment environment;
    EXPECT_EQ(SingleInstanceLockFile(), environment.runtimeDir() / "BrantevoLC_1.0.lock");

    environment.set("TMPDIR", environment.root().string());
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>(), std::optional<std::string>("relative"),
          std::optional<std::string>((environment.root() / "missing").string())}) {
        environment.set("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstanceLockFile(),
                  environment.root() / ("BrantevoLC_1.0-" + std::to_string(getuid()) + ".lock"));
    }
}

TEST(SingleInstanceLock, AFileThatCannotBeOpenedStopsNobody) {
    test::TempEnvironment environment;
    std::filesystem::create_directory(environment.runtimeDir() / "BrantevoLC_test.lock");
    SingleInstanceLock lock(LockName);
    EXPECT_EQ(lock.state(), SingleInstanceLock::State::Unavailable);
    EXPECT_FALSE(lock.AnotherInstanceRuns());
}

} // namespace
} // namespace bvlc
