// Worker threads: the stated stack, detached bodies that run once, and a
// start that fails without running the body.
#include "app/platform.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <limits>
#include <thread>

namespace platform_test {
namespace {

// The body reads its own thread's stack size through pthread_getattr_np and hands it back through
// the promise. If that query fails it reports 0, and the check below then fails.
TEST(SpawnThread, RunsTheBodyOnAThreadWithTheStatedStack) {
    std::promise<std::size_t> stack;
    std::future<std::size_t> reported = stack.get_future();
    ASSERT_TRUE(desktop::spawn_thread(desktop::worker_stack_bytes, [&stack] {
        pthread_attr_t attributes;
        std::size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
        }
        stack.set_value(size);
    }));
    // The wait is capped at 30 seconds, so a body that never runs fails the test instead of
    // hanging it.
    ASSERT_EQ(reported.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The check is at-least rather than equal because the system may round the reserved stack up.
    EXPECT_GE(reported.get(), desktop::worker_stack_bytes);
    EXPECT_EQ(desktop::worker_stack_bytes, 67108864u);
}

TEST(SpawnThread, CountsRunningWorkers) {
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    // Workers of earlier tests may still be ending.
    for (int i = 0; i < 30000 && desktop::running_workers() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The count is taken only after earlier workers have had up to 30 seconds to end, so it starts
    // from a settled value.
    const int before = desktop::running_workers();
    // The body signals that it is running and then holds until released, so the count below is
    // read while this worker is surely alive.
    ASSERT_TRUE(desktop::spawn_thread(desktop::worker_stack_bytes, [&] {
        started = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(desktop::running_workers(), before + 1);
    release = true;
    // The count falls only after the body has returned on its own thread, so it is polled rather
    // than read once.
    for (int i = 0; i < 30000 && desktop::running_workers() != before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(desktop::running_workers(), before);
}

TEST(SpawnThread, AThreadThatCannotStartDropsTheBodyUnrun) {
    bool ran = false;
    const int before = desktop::running_workers();
    // No stack of this size can be reserved.
    EXPECT_FALSE(desktop::spawn_thread(std::numeric_limits<std::size_t>::max() / 2, [&ran] { ran = true; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(desktop::running_workers(), before);
}

TEST(JoinedThreads, RunTheBodyOnEveryThreadWithTheStatedStackAndWait) {
    std::atomic<int> ran{0};
    std::atomic<std::size_t> smallest{std::numeric_limits<std::size_t>::max()};
    // Each body records the smallest stack size seen. compare_exchange_weak reloads seen when it
    // loses, and the loop ends once this thread's size is no smaller than the stored one.
    const unsigned started = desktop::run_joined_threads(5, desktop::worker_stack_bytes, [&] {
        pthread_attr_t attributes;
        std::size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
        }
        std::size_t seen = smallest.load();
        while (size < seen && !smallest.compare_exchange_weak(seen, size)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ran;
    });
    // Every body has finished when the call returns.
    EXPECT_EQ(started, 5u);
    // All five increments are visible right after the call returns, so it waited for every body,
    // the sleep included.
    EXPECT_EQ(ran.load(), 5);
    EXPECT_GE(smallest.load(), desktop::worker_stack_bytes);
}

TEST(JoinedThreads, ThreadsThatCannotStartAreCounted) {
    std::atomic<int> ran{0};
    // The return value counts started threads: it is 0 both when every start fails and when none
    // are asked for, and no body runs in either case.
    EXPECT_EQ(desktop::run_joined_threads(3, std::numeric_limits<std::size_t>::max() / 2, [&] { ++ran; }), 0u);
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(desktop::run_joined_threads(0, desktop::worker_stack_bytes, [&] { ++ran; }), 0u);
    EXPECT_EQ(ran.load(), 0);
}

}  // namespace
}  // namespace platform_test
