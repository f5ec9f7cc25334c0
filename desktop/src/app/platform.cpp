#include "app/platform.hpp"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace desktop::platform {

std::atomic<int>& worker_count() {
    // Never destroyed: workers decrement it as they end, possibly after main.
    static auto* const count = new std::atomic<int>(0);
    return *count;
}

void* run_worker(void* argument) {
    {
        const std::unique_ptr<WorkerBody> body(static_cast<WorkerBody*>(argument));
        (*body)();
    }
    worker_count().fetch_sub(1, std::memory_order_acq_rel);
    return nullptr;
}

}  // namespace desktop::platform

namespace desktop {

bool spawn_thread(std::size_t stack_bytes, WorkerBody body) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    bool started = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                   pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0;
    if (started) {
        auto* held = new WorkerBody(std::move(body));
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

int running_workers() { return platform::worker_count().load(std::memory_order_acquire); }

void attach_parent_console() {}

void end_process(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace desktop
