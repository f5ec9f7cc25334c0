/*
 * Implements the platform layer on POSIX threads. spawn_thread moves the body to the heap, counts
 * it in a process-wide atomic and hands it to run_worker, which runs and frees the body before
 * lowering the count. run_joined_threads shares one body among threads it joins before returning.
 * end_process leaves through _Exit after flushing.
 */
#include "app/platform.hpp"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace desktop::platform {

std::atomic<int>& worker_count() {
    // Never destroyed: workers decrement it as they end, possibly after main.
    static auto* const count = new std::atomic<int>(0);
    return *count;
}

void* run_worker(void* argument) {
    {
        // The body is freed in this inner scope before the count drops, so running_workers reaches
        // 0 only after its captures are destroyed.
        const std::unique_ptr<WorkerBody> body(static_cast<WorkerBody*>(argument));
        (*body)();
    }
    worker_count().fetch_sub(1, std::memory_order_acq_rel);
    return nullptr;
}

// The argument points at the caller's function object, which stays alive because
// run_joined_threads joins every thread before returning.
void* run_joined(void* argument) {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
}

}  // namespace desktop::platform

namespace desktop {

bool spawn_thread(std::size_t stack_bytes, WorkerBody body) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // Both attributes must be set. If either fails, no thread is created and the body is dropped
    // unrun.
    bool started = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                   pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
    if (started) {
        auto* held = new WorkerBody(std::move(body));
        // The count is raised before the thread exists, so a worker that finishes at once cannot
        // take it below zero. If creation fails, the count is lowered again and the body is
        // deleted.
        platform::worker_count().fetch_add(1, std::memory_order_acq_rel);
        pthread_t thread;
        started = pthread_create(&thread, &attributes, &platform::run_worker, held) == 0;
        if (!started) {
            platform::worker_count().fetch_sub(1, std::memory_order_acq_rel);
            delete held;
        }
    }
    pthread_attr_destroy(&attributes);
    return started;
}

unsigned run_joined_threads(unsigned count, std::size_t stack_bytes, const std::function<void()>& body) {
    std::vector<pthread_t> threads;
    threads.reserve(count);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
        if (pthread_attr_setstacksize(&attributes, stack_bytes) == 0) {
            // The const_cast only passes the pointer through void*; run_joined casts it back to
            // const.
            auto* argument = const_cast<std::function<void()>*>(&body);
            for (unsigned i = 0; i < count; ++i) {
                pthread_t thread;
                // Creation stops at the first failure; the threads already started are still
                // joined below.
                if (pthread_create(&thread, &attributes, &platform::run_joined, argument) != 0) break;
                threads.push_back(thread);
            }
        }
        pthread_attr_destroy(&attributes);
    }
    for (pthread_t thread : threads) pthread_join(thread, nullptr);
    return static_cast<unsigned>(threads.size());
}

// hardware_concurrency gives 0 when the count is unknown.
unsigned processor_count() { return std::thread::hardware_concurrency(); }

int running_workers() { return platform::worker_count().load(std::memory_order_acquire); }

void attach_parent_console() {}

void end_process(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no atexit handlers and no static destructors. The flushes above keep any buffered
    // output.
    std::_Exit(code);
}

}  // namespace desktop
