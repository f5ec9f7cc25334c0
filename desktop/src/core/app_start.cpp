/*
 * Chooses the start theme, with the typed option ahead of the system's color-scheme reading, and
 * applies the start options: start_app launches the warm-up on a worker, then asks the typed
 * question or else opens what the open option names.
 */
#include "core/app_start.hpp"

#include "core/model_descriptors.hpp"
#include "core/open_capability.hpp"

#include <zv/ask/capability_search.hpp>

#include <string_view>

namespace desktop {

bool system_theme_dark(std::optional<std::uint32_t> color_scheme) {
    constexpr std::uint32_t prefers_light = 2;
    // Prefers dark (1), no preference (0), any other value, no reading: dark.
    return color_scheme != prefers_light;
}

bool start_theme(const std::optional<std::string>& theme, const ColorSchemeReader& read_color_scheme) {
    if (theme && *theme == "dark") return true;
    if (theme && *theme == "light") return false;
    return system_theme_dark(read_color_scheme ? read_color_scheme() : std::nullopt);
}

void warm_up() {
    const zv::ModelPack& pack = builtin_models()[0].model();
    (void)zv::search_capabilities(pack, "energy", 1);
}

void start_app(AppState& state, AppContext& context, const StartOptions& options) {
    if (context.spawn_worker) (void)context.spawn_worker([] { warm_up(); });
    if (options.ask) {
        state.ask_text = *options.ask;
        ask_from_box(state, context);
        // A question takes precedence, so the open option is ignored when ask is given.
        return;
    }
    if (!options.open) return;
    const std::string_view open = *options.open;
    // "abc/def" splits into model "abc" and key "def"; with no slash the whole text is the model
    // and the key is empty.
    const std::size_t slash = open.find('/');
    const std::string_view model = open.substr(0, slash);
    const std::string_view key = slash == std::string_view::npos ? std::string_view() : open.substr(slash + 1);
    const orbista::BuiltinModel& builtin = builtin_models()[0];
    // Only the built-in model can be opened; any other model id leaves the page unchanged.
    if (model != builtin.id) return;
    if (key.empty())
        state.page = ModelHomePage{builtin.id};
    else
        open_capability(state, context, builtin.id, key, true);
}

}  // namespace desktop
