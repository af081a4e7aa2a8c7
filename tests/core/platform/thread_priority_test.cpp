#include "core/platform/thread_priority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace bvlc {
namespace {

struct Priority {
    int policy = -1;
    int nice = 0;
};

Priority priorityOfThisThread() {
    Priority priority;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &priority.policy, &param) != 0)
        priority.policy = -1;
    errno = 0;
    priority.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return priority;
}

// Only the thread that asks is lowered: to the idle class, or to the least nice value where the
// system refuses that. The others, the test's own among them, keep theirs.
TEST(ThreadPriorityTest, LowersTheCallingThreadAlone) {
    const Priority before = priorityOfThisThread();
    Priority lowered;
    bool done = false;
    std::thread background([&] {
        done = lowerCurrentThreadPriority();
        lowered = priorityOfThisThread();
    });
    background.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(lowered.policy == SCHED_IDLE || lowered.nice == 19) << lowered.policy << " " << lowered.nice;
    const Priority after = priorityOfThisThread();
    EXPECT_EQ(after.policy, before.policy);
    EXPECT_EQ(after.nice, before.nice);
    EXPECT_NE(before.policy, SCHED_IDLE);
}

} // namespace
} // namespace bvlc
