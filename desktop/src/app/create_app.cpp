/*
 * Makes the WindowApp that the runner drives. Its constructor connects the application context to
 * the window's services, detached worker threads and the theme, applies the start theme, and
 * starts the application. Each frame is then forwarded to update_frame with the state, the context
 * and the fonts.
 */
#include "app/create_app.hpp"

#include "app/platform.hpp"
#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/job_work.hpp"
#include "ui/fonts.hpp"
#include "ui/frame.hpp"
#include "ui/theme.hpp"

#include <imgui.h>

#include <utility>

namespace desktop::create_app_impl {

class DesktopApp final : public WindowApp {
public:
    DesktopApp(const WindowServices& services, const StartOptions& options, const UiFonts& fonts)
        : fonts_(fonts),
          // ImGui does not learn the system's light or dark setting itself:
          // the platform reads it for the toolkit.
          state_(start_theme(options.theme, [] { return read_system_color_scheme(); })) {
        // Each job runs on a detached thread with a stack of worker_stack_bytes.
        context_.spawn_worker = [](WorkerBody body) { return spawn_thread(worker_stack_bytes, std::move(body)); };
        context_.request_frame = services.request_frame;
        context_.upload_texture = services.upload_texture;
        context_.apply_theme = [](bool dark) { apply_theme(ImGui::GetStyle(), dark); };
        context_.work = default_job_work();
        // The theme is applied before start_app, so the first frame is drawn with the state's
        // choice.
        apply_theme(ImGui::GetStyle(), state_.dark);
        start_app(state_, context_, options);
    }

    void update_frame() override { desktop::update_frame(state_, context_, fonts_); }

private:
    // Members are initialised in declaration order: fonts_, then context_ (default), then state_.
    // The constructor body fills context_ only after state_ exists.
    UiFonts fonts_;
    AppContext context_;
    AppState state_;
};

}  // namespace desktop::create_app_impl

namespace desktop {

std::unique_ptr<WindowApp> create_app(const WindowServices& services, const StartOptions& options,
                                      const UiFonts& fonts) {
    return std::make_unique<create_app_impl::DesktopApp>(services, options, fonts);
}

}  // namespace desktop
