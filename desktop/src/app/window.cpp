#include "app/window.hpp"

#include "raster/mip_chain.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_opengl3_loader.h>
#include <imgui.h>
#include <stb_image.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_TEXTURE_WRAP_S
#define GL_TEXTURE_WRAP_S 0x2802
#endif
#ifndef GL_TEXTURE_WRAP_T
#define GL_TEXTURE_WRAP_T 0x2803
#endif
#ifndef GL_UNPACK_ALIGNMENT
#define GL_UNPACK_ALIGNMENT 0x0CF5
#endif
#ifndef GL_LINEAR_MIPMAP_LINEAR
#define GL_LINEAR_MIPMAP_LINEAR 0x2703
#endif
#ifndef GL_TEXTURE_MAX_LEVEL
#define GL_TEXTURE_MAX_LEVEL 0x813D
#endif

namespace desktop::window {

// Frames after the last input or wake-up before the loop starts to wait:
// the toolkit needs a few to settle hover and focus.
constexpr int settle_frames = 3;
// While waiting, the loop still wakes at this pace so that the text cursor
// blinks (0.5 s on, 0.5 s off) with no phase shown much too long.
constexpr double idle_wait_seconds = 0.25;

// Shared with the workers, which may ask for a frame at any time, also after
// the window has gone: never destroyed.
struct Wake {
    std::mutex lock;
    bool window_alive = false;
    std::atomic<bool> activity{false};
};

Wake& wake() {
    static auto* const shared = new Wake();
    return *shared;
}

void request_frame() {
    Wake& shared = wake();
    shared.activity.store(true, std::memory_order_release);
    const std::lock_guard<std::mutex> guard(shared.lock);
    if (shared.window_alive) glfwPostEmptyEvent();
}

void set_window_alive(bool alive) {
    const std::lock_guard<std::mutex> guard(wake().lock);
    wake().window_alive = alive;
}

std::string& last_error() {
    static auto* const text = new std::string();
    return *text;
}

void record_error(int code, const char* description) {
    last_error() = description != nullptr ? description : "GLFW error " + std::to_string(code);
}

std::string error_or(std::string_view fallback) {
    return last_error().empty() ? std::string(fallback) : last_error();
}

// Any input marks the loop busy for a few frames. The toolkit's backend
// chains to these callbacks, installed before it.
void on_cursor(GLFWwindow*, double, double) { wake().activity.store(true); }
void on_button(GLFWwindow*, int, int, int) { wake().activity.store(true); }
void on_scroll(GLFWwindow*, double, double) { wake().activity.store(true); }
void on_key(GLFWwindow*, int, int, int, int) { wake().activity.store(true); }
void on_char(GLFWwindow*, unsigned int) { wake().activity.store(true); }
void on_size(GLFWwindow*, int, int) { wake().activity.store(true); }
void on_focus(GLFWwindow*, int) { wake().activity.store(true); }

class GlTexture final : public FigureTexture {
public:
    explicit GlTexture(const RasterImage& image) : width_(image.width), height_(image.height) {
        // Shown smaller than rasterised, a figure is sampled from the level
        // of its shown size (trilinear): from the full image alone, thin
        // strokes such as an underscore fall between the samples.
        const std::vector<RasterImage> levels = texture_levels(image);
        glGenTextures(1, &name_);
        glBindTexture(GL_TEXTURE_2D, name_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Straight alpha, as the toolkit's renderer blends.
        for (std::size_t level = 0; level < levels.size(); ++level) upload(static_cast<GLint>(level), levels[level]);
    }
    ~GlTexture() override { glDeleteTextures(1, &name_); }
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    std::uint64_t id() const override { return name_; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }

private:
    static void upload(GLint level, const RasterImage& image) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, static_cast<GLsizei>(image.width),
                     static_cast<GLsizei>(image.height), 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }

    GLuint name_ = 0;
    std::uint32_t width_;
    std::uint32_t height_;
};

void set_icon(GLFWwindow* handle, std::span<const unsigned char> png) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return;  // the window simply has no icon
    const GLFWimage image{width, height, pixels};
    glfwSetWindowIcon(handle, 1, &image);
    stbi_image_free(pixels);
}

// Owns what run_window sets up, so that every path tears it down in order.
struct Session {
    GLFWwindow* handle = nullptr;
    bool imgui = false;
    bool glfw_backend = false;
    bool gl_backend = false;

    ~Session() {
        set_window_alive(false);
        if (gl_backend) ImGui_ImplOpenGL3_Shutdown();
        if (glfw_backend) ImGui_ImplGlfw_Shutdown();
        if (imgui) ImGui::DestroyContext();
        if (handle != nullptr) glfwDestroyWindow(handle);
        glfwTerminate();
    }
};

}  // namespace desktop::window

namespace desktop {

std::expected<void, std::string> run_window(const WindowOptions& options, const CreateWindowApp& create) {
    glfwSetErrorCallback(&window::record_error);
    if (glfwInit() == GLFW_FALSE) return std::unexpected(window::error_or("the window system could not start"));
    window::Session session;

    // OpenGL 3.2 core: from 3.2 on the renderer draws lists of more than
    // 65,536 vertices (long texts) with 16-bit indices and vertex offsets.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    // Shown once its icon and limits are set.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
    session.handle = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (session.handle == nullptr) return std::unexpected(window::error_or("the window could not be created"));
    glfwSetWindowSizeLimits(session.handle, options.min_width, options.min_height, GLFW_DONT_CARE, GLFW_DONT_CARE);
    window::set_icon(session.handle, options.icon_png);
    glfwShowWindow(session.handle);
    glfwMakeContextCurrent(session.handle);
    glfwSwapInterval(1);

    glfwSetCursorPosCallback(session.handle, &window::on_cursor);
    glfwSetMouseButtonCallback(session.handle, &window::on_button);
    glfwSetScrollCallback(session.handle, &window::on_scroll);
    glfwSetKeyCallback(session.handle, &window::on_key);
    glfwSetCharCallback(session.handle, &window::on_char);
    glfwSetWindowSizeCallback(session.handle, &window::on_size);
    glfwSetWindowFocusCallback(session.handle, &window::on_focus);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext(options.font_atlas ? options.font_atlas() : nullptr);
    session.imgui = true;
    ImGuiIO& io = ImGui::GetIO();
    // The program writes no files: no layout file, no log.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    session.glfw_backend = ImGui_ImplGlfw_InitForOpenGL(session.handle, true);
    session.gl_backend = session.glfw_backend && ImGui_ImplOpenGL3_Init("#version 150");
    if (!session.gl_backend) return std::unexpected(window::error_or("OpenGL 3.2 could not be started"));
    if ((io.BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset) == 0)
        return std::unexpected(std::string("the OpenGL renderer cannot draw long texts (OpenGL 3.2 is needed)"));
    window::set_window_alive(true);

    WindowServices services;
    services.request_frame = &window::request_frame;
    services.upload_texture = [](const RasterImage& image, std::string_view) -> TextureHandle {
        return std::make_unique<window::GlTexture>(image);
    };
    std::unique_ptr<WindowApp> app = create(services);

    int quiet_frames = 0;
    while (glfwWindowShouldClose(session.handle) == GLFW_FALSE) {
        if (quiet_frames >= window::settle_frames)
            glfwWaitEventsTimeout(window::idle_wait_seconds);
        else
            glfwPollEvents();
        quiet_frames = window::wake().activity.exchange(false) ? 0 : quiet_frames + 1;

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        app->update_frame();
        ImGui::Render();
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(session.handle, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glfwSwapBuffers(session.handle);
    }
    // The application's textures go while the OpenGL context still exists.
    app.reset();
    return {};
}

}  // namespace desktop
