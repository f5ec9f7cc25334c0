// The operations of the window's thread that change which capability the
// user works on: opening a capability's page, asking the question in the ask
// box, and applying a reading of that question to a capability's form.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/ask_in_words.hpp"

#include <string_view>

namespace desktop {

// Opens the capability's page filled with its worked example (nothing for
// another model or an unknown key) and, with `compute`, starts its
// computation. Opening raises the job generation, so that no reply of a job
// started for the page shown before lands on the new one.
void open_capability(AppState& state, AppContext& context, std::string_view model_id, std::string_view key,
                     bool compute);

// Opens the capability with the values of the last question's reading in its
// form, then computes or points at the first input still needed.
void apply_reading(AppState& state, AppContext& context, std::string_view model_id, std::string_view key);

// Asks the trimmed ask box text (nothing for a blank one) and keeps the
// record; a reading is applied at once.
void ask_from_box(AppState& state, AppContext& context, const AskEngine& engine = builtin_ask_engine());

}  // namespace desktop
