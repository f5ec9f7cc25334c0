// A window without a window: an ImGui context with the program's fonts, a
// display size and no renderer, driving update_frame over an AppState whose
// workers are queued until the test runs them (so the test decides the order
// in which replies arrive) and whose textures count themselves. Tests type
// into widgets, press keys and click where a widget is found.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "ui/fonts.hpp"
#include "ui/frame.hpp"
#include "ui/theme.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace headless_app {

// Key indexes as the GLFW backend numbers them.
inline constexpr int key_enter = 257;
inline constexpr int key_escape = 256;
inline constexpr int key_tab = 258;
inline constexpr int key_backspace = 259;
inline constexpr int key_right = 262;
inline constexpr int key_left = 263;
inline constexpr int key_down = 264;
inline constexpr int key_up = 265;
inline constexpr int key_keypad_enter = 335;
inline constexpr int key_k = 'K';

// The program's fonts, rasterised once for every headless context.
inline const desktop::PreparedFonts& shared_fonts() {
    static const desktop::PreparedFonts* const fonts = new desktop::PreparedFonts(desktop::prepare_fonts());
    return *fonts;
}

// Worker bodies kept until the test runs them.
class QueuedWorkers {
public:
    bool refuse = false;  // every start fails, as when no thread can be made

    bool spawn(desktop::WorkerBody body) {
        if (refuse) return false;
        queue_.push_back(std::move(body));
        return true;
    }
    std::size_t size() const { return queue_.size(); }
    void run(std::size_t i) {
        desktop::WorkerBody body = std::move(queue_.at(i));
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
        body();
    }
    void run_last() { run(queue_.size() - 1); }
    void run_all() {
        while (!queue_.empty()) run(0);
    }
    void drop_all() { queue_.clear(); }

private:
    std::vector<desktop::WorkerBody> queue_;
};

// A texture that counts how many of its kind are alive.
class CountedTexture final : public desktop::FigureTexture {
public:
    CountedTexture(std::shared_ptr<int> live, std::uint64_t id, std::uint32_t width, std::uint32_t height)
        : live_(std::move(live)), id_(id), width_(width), height_(height) {
        ++*live_;
    }
    ~CountedTexture() override { --*live_; }
    std::uint64_t id() const override { return id_; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }

private:
    std::shared_ptr<int> live_;
    std::uint64_t id_;
    std::uint32_t width_;
    std::uint32_t height_;
};

class HeadlessApp {
public:
    explicit HeadlessApp(bool dark = false, desktop::JobWork work = {}) : state(dark) {
        imgui_ = ImGui::CreateContext(shared_fonts().atlas);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        io.DisplaySize = ImVec2(1320, 860);
        io.DeltaTime = 1.0f / 60.0f;
        // As the window's OpenGL 3.2 renderer: long texts need vertex offsets.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        io.KeyMap[ImGuiKey_Tab] = key_tab;
        io.KeyMap[ImGuiKey_LeftArrow] = key_left;
        io.KeyMap[ImGuiKey_RightArrow] = key_right;
        io.KeyMap[ImGuiKey_UpArrow] = key_up;
        io.KeyMap[ImGuiKey_DownArrow] = key_down;
        io.KeyMap[ImGuiKey_Backspace] = key_backspace;
        io.KeyMap[ImGuiKey_Enter] = key_enter;
        io.KeyMap[ImGuiKey_Escape] = key_escape;
        io.KeyMap[ImGuiKey_KeyPadEnter] = key_keypad_enter;
        io.KeyMap[ImGuiKey_A] = 'A';
        io.KeyMap[ImGuiKey_C] = 'C';
        io.KeyMap[ImGuiKey_V] = 'V';
        io.KeyMap[ImGuiKey_X] = 'X';
        io.KeyMap[ImGuiKey_Y] = 'Y';
        io.KeyMap[ImGuiKey_Z] = 'Z';
        desktop::apply_theme(ImGui::GetStyle(), dark);

        context.spawn_worker = [this](desktop::WorkerBody body) { return workers.spawn(std::move(body)); };
        context.request_frame = [frames = frames_requested] { frames->fetch_add(1); };
        context.upload_texture = [this](const desktop::RasterImage& image, std::string_view name) {
            texture_names.emplace_back(name);
            return std::make_unique<CountedTexture>(live_textures, ++texture_ids_, image.width, image.height);
        };
        context.apply_theme = [](bool is_dark) { desktop::apply_theme(ImGui::GetStyle(), is_dark); };
        context.work = std::move(work);
    }
    ~HeadlessApp() {
        ImGui::SetCurrentContext(imgui_);
        // The page's textures go before the context they belong to.
        state.page = desktop::HomePage{};
        ImGui::DestroyContext(imgui_);
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    void frame() {
        ImGui::SetCurrentContext(imgui_);
        ImGui::NewFrame();
        desktop::update_frame(state, context, shared_fonts().fonts);
        ImGui::Render();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A key down for one frame, then up; with Ctrl held while it is down.
    void press(int key, bool ctrl = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[key] = true;
        io.KeyCtrl = ctrl;
        frame();
        io.KeysDown[key] = false;
        io.KeyCtrl = false;
        frame();
    }

    // Characters typed into the widget that has the keyboard focus.
    void type(std::string_view text) {
        ImGui::GetIO().AddInputCharactersUTF8(std::string(text).c_str());
        frame();
    }

    // Where the widget `label` of the top-level window `window` can be
    // hovered, found by moving the mouse over the window; none when it
    // cannot be hovered (not drawn, or disabled).
    std::optional<ImVec2> locate(const char* window, const char* label) {
        ImGui::SetCurrentContext(imgui_);
        ImGuiWindow* found = ImGui::FindWindowByName(window);
        if (found == nullptr) return std::nullopt;
        const ImGuiID id = found->GetID(label);
        const ImRect rect = found->Rect();
        for (float y = rect.Min.y + 3; y < rect.Max.y; y += 6) {
            for (float x = rect.Min.x + 3; x < rect.Max.x; x += 6) {
                ImGui::GetIO().MousePos = ImVec2(x, y);
                frame();
                if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(x, y);
            }
        }
        return std::nullopt;
    }

    void click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
        io.MousePos = ImVec2(-1, -1);
    }

    // Runs frames until `done` holds (replies from real threads); false after
    // `seconds`.
    bool frames_until(const std::function<bool()>& done, double seconds = 60.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    ImGuiID active_id() const { return imgui_->ActiveId; }
    ImGuiID widget_id(const char* window, const char* label) const {
        ImGuiWindow* found = ImGui::FindWindowByName(window);
        return found == nullptr ? 0 : found->GetID(label);
    }

    desktop::AppState state;
    desktop::AppContext context;
    QueuedWorkers workers;
    std::shared_ptr<int> live_textures = std::make_shared<int>(0);
    std::vector<std::string> texture_names;
    std::shared_ptr<std::atomic<int>> frames_requested = std::make_shared<std::atomic<int>>(0);

private:
    ImGuiContext* imgui_ = nullptr;
    std::uint64_t texture_ids_ = 0;
};

}  // namespace headless_app
