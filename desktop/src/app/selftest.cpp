#include "app/selftest.hpp"

#include "app/platform.hpp"
#include "core/ask_in_words.hpp"
#include "core/catalogue.hpp"
#include "core/model_descriptors.hpp"
#include "core/selftest_report.hpp"
#include "core/selftest_run.hpp"
#include "core/version.hpp"

#include "ui/fonts.hpp"
#include "ui/imgui_text_layout.hpp"

#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace desktop::selftest_impl {

void write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace desktop::selftest_impl

namespace desktop {

// The formulas are laid out in one frame of an off-screen GUI context that
// has the program's fonts; no window and no renderer are needed.
MathCheck math_check_off_screen(const zv::ModelDescriptor& descriptor, std::string_view model_id) {
    // Rasterised once per process and kept, like the window's atlas.
    static const PreparedFonts* const fonts = new PreparedFonts(prepare_fonts());
    ImGuiContext* const previous = ImGui::GetCurrentContext();
    ImGuiContext* const context = ImGui::CreateContext(fonts->atlas);
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 800.0f);
    ImGui::NewFrame();
    const ImGuiTextLayout layout(fonts->fonts.math_fonts());
    MathCheck check = math_check(descriptor, model_id, layout);
    ImGui::EndFrame();
    ImGui::DestroyContext(context);
    ImGui::SetCurrentContext(previous);
    return check;
}

int run_selftest() {
    // The one built-in model; its index in the table is its index here.
    std::vector<SelftestModel> models;
    for (std::size_t i = 0; i < builtin_models().size(); ++i)
        models.push_back({builtin_models()[i].id, builtin_selftest_work(i)});
    const std::string_view model_id = builtin_models()[0].id;

    SelftestRun run;
    run.models = models;
    run.catalogue = catalogue_index();
    run.title = window_title();
    run.threads = selftest_thread_count(processor_count());
    // Present at all, even empty, turns it on.
    run.verbose = std::getenv("ZEVRIK_SELFTEST_VERBOSE") != nullptr;
    run.run_threads = [](unsigned count, const std::function<void()>& body) {
        return run_joined_threads(count, worker_stack_bytes, body);
    };
    run.ask = [model_id] {
        return ask_check(model_descriptor(0), model_id, [](std::string_view question) { return ask_in_words(question); });
    };
    run.math = [model_id] { return math_check_off_screen(model_descriptor(0), model_id); };
    run.out = [](std::string_view text) { selftest_impl::write(stdout, text); };
    run.err = [](std::string_view text) { selftest_impl::write(stderr, text); };
    return run_selftest_on(run);
}

}  // namespace desktop
