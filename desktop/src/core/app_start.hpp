// What happens once the window exists: the start theme, the warm-up thread
// that loads the model data while the window starts, and the "--ask" or
// "--open" option.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"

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

// Dark for exactly "dark", light for exactly "light", otherwise the theme
// the toolkit has chosen.
bool start_theme(const std::optional<std::string>& theme, bool toolkit_dark);

// Body of the warm-up thread: loads the model data and builds the question
// reader's index, so that the first question or search need not wait.
void warm_up();

// Starts the warm-up thread (silently going on without it), then asks the
// "--ask" question, or else opens what "--open" names.
void start_app(AppState& state, AppContext& context, const StartOptions& options);

}  // namespace desktop
