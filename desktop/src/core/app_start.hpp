// What happens once the window exists: the start theme, the warm-up thread
// that loads the model data while the window starts, and the "--ask" or
// "--open" option.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace desktop {

// The command line's options for the window, exactly as typed.
struct StartOptions {
    std::optional<std::string> open;   // "<model>/<capability>"
    std::optional<std::string> theme;  // "dark" or "light"
    std::optional<std::string> ask;    // a question

    friend bool operator==(const StartOptions&, const StartOptions&) = default;
};

// The theme the system's light or dark setting chooses, given the
// freedesktop appearance value "color-scheme": 1 prefers dark, 2 prefers
// light. No preference (0), an unknown value or no reading at all (no bus,
// no portal) keep the toolkit's own fallback, the dark theme.
bool system_theme_dark(std::optional<std::uint32_t> color_scheme);

// Reads the system's "color-scheme" value; none when the system does not tell.
using ColorSchemeReader = std::function<std::optional<std::uint32_t>()>;

// Dark for exactly "dark", light for exactly "light", otherwise the theme of
// the system's setting; the setting is read only in that last case.
bool start_theme(const std::optional<std::string>& theme, const ColorSchemeReader& read_color_scheme);

// Body of the warm-up thread: loads the model data and builds the question
// reader's index, so that the first question or search need not wait.
void warm_up();

// Starts the warm-up thread (silently going on without it), then asks the
// "--ask" question, or else opens what "--open" names.
void start_app(AppState& state, AppContext& context, const StartOptions& options);

}  // namespace desktop
