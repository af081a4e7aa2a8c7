#include "core/platform/thread_priority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace bvlc {
namespace {

int niceOfThread(pid_t thread) {
    errno = 0;
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

// Only the thread that asks is lowered; the others, the test's own among them, keep theirs.
TEST(ThreadPriorityTest, LowersTheCallingThreadAlone) {
    const int before = niceOfThread(gettid());
    int lowered = 0;
    bool done = false;
    std::thread background([&] {
        done = lowerCurrentThreadPriority();
        lowered = niceOfThread(gettid());
    });
    background.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(lowered, 19);
    EXPECT_EQ(niceOfThread(gettid()), before);
}

} // namespace
} // namespace bvlc
