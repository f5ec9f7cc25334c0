/*
 * Chooses between the console modes and the window. The arguments are read as UTF-8 and parsed. A
 * console mode prints a line or runs the self-test and returns. Otherwise the window options are
 * set, the fonts are prepared on another thread, and run_window gets a callback that builds the
 * app from those fonts.
 */
#include "app/desktop_main.hpp"

#include "app/command_line.hpp"
#include "app/create_app.hpp"
#include "app/platform.hpp"
#include "app/selftest.hpp"
#include "app/window.hpp"
#include "core/embedded_files.hpp"
#include "core/version.hpp"

#include "ui/fonts.hpp"

#include <cstdio>
#include <future>
#include <string>
#include <vector>

namespace desktop::desktop_main_impl {

// Writes the raw bytes, with no format handling, then a newline, and flushes, so the line is out
// before the process returns.
void print_line(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace desktop::desktop_main_impl

namespace desktop {

int desktop_main(int argc, const char* const* argv) {
    const CommandLine line = read_command_line(argument_texts(argc, argv));
    switch (line.mode) {
        case ConsoleMode::Version:
            attach_parent_console();
            desktop_main_impl::print_line(stdout, version_line());
            return 0;
        case ConsoleMode::Help:
            attach_parent_console();
            desktop_main_impl::print_line(stdout, usage_line());
            return 0;
        case ConsoleMode::Selftest:
            attach_parent_console();
            return run_selftest();
        case ConsoleMode::None:
            break;
    }
    WindowOptions options;
    options.title = window_title();
    options.app_id = program_name();
    options.icon_png = embedded_window_icon();
    // The fonts are rasterised while the window and its OpenGL context open.
    const std::shared_future<PreparedFonts> fonts = std::async(std::launch::async, &prepare_fonts).share();
    options.font_atlas = [&] { return fonts.get().atlas; };
    const StartOptions start = line.options;
    const auto ran = run_window(
        options, [&](const WindowServices& services) { return create_app(services, start, fonts.get().fonts); });
    // A window that cannot open is reported on standard error, with exit code 1.
    if (!ran) {
        attach_parent_console();
        desktop_main_impl::print_line(stderr, "ZEVRIK could not open its window: " + ran.error());
        return 1;
    }
    // A job still running reads process-wide data that returning from main
    // would destroy under it: end without running those destructors.
    if (running_workers() > 0) end_process(0);
    return 0;
}

}  // namespace desktop
