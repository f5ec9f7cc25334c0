// What the state's operations reach outside the state: worker threads, the
// window's request for a new frame, GUI textures, the toolkit's theme, and
// the work of the jobs. The window fills it with the platform's services; a
// test fills it with its own.
#pragma once

#include "core/job_work.hpp"
#include "core/raster_figure.hpp"

#include <cstddef>
#include <functional>
#include <string_view>

namespace desktop {

// The stack reserve of every worker thread: 64 MiB.
inline constexpr std::size_t worker_stack_bytes = 64ull * 1024 * 1024;

using WorkerBody = std::move_only_function<void()>;

struct AppContext {
    // Starts the body on a new detached worker thread with a stack of
    // worker_stack_bytes; false when the thread could not be started (the
    // body is then dropped unrun).
    std::function<bool(WorkerBody body)> spawn_worker;
    // Asks the window for a new frame; callable from any thread, also after
    // the window has closed. Jobs take a copy.
    std::function<void()> request_frame;
    // A texture of the image, named for the toolkit; window's thread only.
    std::function<TextureHandle(const RasterImage& image, std::string_view name)> upload_texture;
    // Puts the dark or light theme into force in the toolkit.
    std::function<void(bool dark)> apply_theme;
    JobWork work;
};

}  // namespace desktop
