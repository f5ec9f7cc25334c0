// The process services the desktop needs of the operating system, behind one
// small layer: worker threads with a stated stack, the console of the
// command-line modes, and ending the process while workers still run.
#pragma once

#include "core/app_context.hpp"

#include <cstddef>
#include <functional>

namespace desktop {

// Starts `body` on a new detached thread with a stack of `stack_bytes`;
// false (the body dropped unrun) when the thread cannot be started.
bool spawn_thread(std::size_t stack_bytes, WorkerBody body);

// Threads started by spawn_thread whose body has not yet finished.
int running_workers();

// Runs `body` on `count` threads, each with a stack of `stack_bytes`, and
// waits for all of them. Returns how many started; those that did are
// waited for even when a later one could not start.
unsigned run_joined_threads(unsigned count, std::size_t stack_bytes, const std::function<void()>& body);

// The number of processors the system reports; 0 when it cannot tell.
unsigned processor_count();

// The console modes write to the console of the parent process. A process
// started from a terminal here already writes to it, so there is nothing to
// attach; the call marks where the console is reached.
void attach_parent_console();

// Ends the process with the code after flushing standard output and error,
// without running destructors of process-wide data that a detached worker
// may still be using.
[[noreturn]] void end_process(int code);

}  // namespace desktop
