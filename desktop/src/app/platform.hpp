// The process services the desktop needs of the operating system, behind one
// small layer: worker threads with a stated stack, the console of the
// command-line modes, and ending the process while workers still run.
#pragma once

#include "core/app_context.hpp"

#include <cstddef>

namespace desktop {

// Starts `body` on a new detached thread with a stack of `stack_bytes`;
// false (the body dropped unrun) when the thread cannot be started.
bool spawn_thread(std::size_t stack_bytes, WorkerBody body);

// Threads started by spawn_thread whose body has not yet finished.
int running_workers();

// The console modes write to the console of the parent process. A process
// started from a terminal here already writes to it, so there is nothing to
// attach; the call marks where the console is reached.
void attach_parent_console();

// Ends the process with the code after flushing standard output and error,
// without running destructors of process-wide data that a detached worker
// may still be using.
[[noreturn]] void end_process(int code);

}  // namespace desktop
