// The application object the window runner drives: fonts and theme installed
// into the GUI context, the application state created with its start
// options, and the per-frame update.
#pragma once

#include "app/window.hpp"
#include "core/app_start.hpp"
#include "ui/fonts.hpp"

#include <memory>

namespace desktop {

// The window runner's creation callback: the window and its GUI context
// exist, and the context shares the atlas of `fonts`.
std::unique_ptr<WindowApp> create_app(const WindowServices& services, const StartOptions& options,
                                      const UiFonts& fonts);

}  // namespace desktop
