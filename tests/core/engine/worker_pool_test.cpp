#include "core/check/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace bvlc {
namespace {

using namespace std::chrono_literals;

TEST(WorkerPoolTest, JobsOneAfterTheOtherShareAFewThreads) {
    constexpr int kJobs = 20;
    TWorkerPool pool;
    for (int i = 0; i < kJobs; ++i) {
        std::promise<void> ran;
        auto done = ran.get_future();
        pool.Submit([&ran] { ran.set_value(); });
        ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
        std::this_thread::sleep_for(10ms); // time for the thread to wait for work again
    }
    // A thread per job would make kJobs; a slow return to waiting now and then costs one more.
    EXPECT_LE(pool.ThreadCount(), 5u);
}

TEST(WorkerPoolTest, AJobThatHangsHoldsUpNoOtherJob) {
    TWorkerPool pool;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.Submit([released] { released.wait(); });
    std::promise<void> second;
    auto secondDone = second.get_future();
    pool.Submit([&second] { second.set_value(); });
    EXPECT_EQ(secondDone.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(pool.ThreadCount(), 2u);
    release.set_value();
}

TEST(WorkerPoolTest, EndingThePoolWaitsForEveryJobHandedIn) {
    std::atomic<int> finished{0};
    {
        TWorkerPool pool;
        for (int i = 0; i < 8; ++i) {
            pool.Submit([&finished] {
                std::this_thread::sleep_for(20ms);
                ++finished;
            });
        }
    }
    EXPECT_EQ(finished.load(), 8);
}

} // namespace
} // namespace bvlc
