// The per-frame update of the window: job replies applied, the palette
// picked, the window-wide shortcuts (Ctrl+K, Ctrl+Enter, Enter) handled, and
// the top bar, side panel, central page and About window laid out.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "ui/fonts.hpp"

namespace desktop {

// Called once per frame on the window's thread, between the toolkit's new
// frame and its rendering.
void update_frame(AppState& state, AppContext& context, const UiFonts& fonts);

// The key index of K: the window backend numbers letter keys by their
// upper-case ASCII code.
inline constexpr int key_index_k = 'K';

}  // namespace desktop
