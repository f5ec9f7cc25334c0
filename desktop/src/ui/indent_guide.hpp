// The theme's indent guide, which Dear ImGui 1.86 has no setting for: a thin
// vertical line in the indentation of an open tree node, down the left side
// of its indented rows, in the border stroke of non-interactive widgets.
#pragma once

namespace desktop {

// Where the guide of an open tree node starts.
struct IndentGuide {
    float x = 0.0f;
    float top = 0.0f;
};

// Noted right after a tree node's header reported itself open, while the
// cursor stands at its first indented row; `header_left` is the cursor's x
// before the header was drawn.
IndentGuide indent_guide_below_header(float header_left);

// Draws the guide from below the header to the bottom of the last item
// submitted, the node's last row; call it before the node is popped.
void draw_indent_guide(const IndentGuide& guide, bool dark);

}  // namespace desktop
