// The process services the desktop needs of the operating system, behind one
// small layer: worker threads with a stated stack, the console of the
// command-line modes, ending the process while workers still run, and the
// system's light or dark setting.
#pragma once

#include "core/app_context.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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

// The system's light or dark setting: the value "color-scheme" of the
// namespace "org.freedesktop.appearance" that the freedesktop settings portal
// gives on the session bus (0 no preference, 1 prefers dark, 2 prefers
// light). None when there is no session bus, no portal or no such setting,
// or when no answer comes within `wait_ms`: a hung bus never holds the
// window up. Prints nothing.
inline constexpr int color_scheme_wait_ms = 200;
std::optional<std::uint32_t> read_system_color_scheme(int wait_ms = color_scheme_wait_ms);

// The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the socket
// "bus" in XDG_RUNTIME_DIR when there is one. Never starts a bus.
std::optional<std::string> session_bus_address();

}  // namespace desktop
