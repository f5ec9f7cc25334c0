// The window runner: one GLFW window with an OpenGL 3 context and a Dear
// ImGui context drawn with the GLFW and OpenGL3 backends; it calls the
// application's update once per frame on the window's thread until the
// window is closed.
#pragma once

#include "core/raster_figure.hpp"

#include <imgui.h>

#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace desktop {

struct WindowOptions {
    std::string title;
    std::string app_id;  // the X11 class name
    int width = 1320;
    int height = 860;
    int min_width = 760;
    int min_height = 520;
    std::span<const unsigned char> icon_png;  // no icon when it does not decode
    // The font atlas the GUI context shares, asked for right before the
    // context is made (so it can be built while the window opens); none for
    // the toolkit's own.
    std::function<ImFontAtlas*()> font_atlas;
};

// What the runner offers the application.
struct WindowServices {
    // Asks for a new frame; safe from any thread, also after the window has
    // closed (it then does nothing).
    std::function<void()> request_frame;
    // A texture of the image; window's thread only, released with its handle.
    std::function<TextureHandle(const RasterImage& image, std::string_view name)> upload_texture;
};

class WindowApp {
public:
    virtual ~WindowApp() = default;
    // One frame, between the toolkit's new frame and its rendering.
    virtual void update_frame() = 0;
};

// Called once the window and its GUI context exist.
using CreateWindowApp = std::function<std::unique_ptr<WindowApp>(const WindowServices& services)>;

// Runs the window until the user closes it; the runner's error text when the
// window or its OpenGL context cannot be made.
std::expected<void, std::string> run_window(const WindowOptions& options, const CreateWindowApp& create);

}  // namespace desktop
