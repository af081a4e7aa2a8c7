#include "core/platform/thread_priority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace bvlc {
namespace {

int policyOfThisThread() {
    int policy = -1;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return -1;
    return policy;
}

// Only the thread that asks is lowered; the others, the test's own among them, keep theirs.
TEST(ThreadPriorityTest, LowersTheCallingThreadAlone) {
    const int before = policyOfThisThread();
    int lowered = -1;
    bool done = false;
    std::thread background([&] {
        done = lowerCurrentThreadPriority();
        lowered = policyOfThisThread();
    });
    background.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(lowered, SCHED_IDLE);
    EXPECT_EQ(policyOfThisThread(), before);
    EXPECT_NE(before, SCHED_IDLE);
}

} // namespace
} // namespace bvlc
