/*
 * Draws the figures section: a caption, then one card per figure in rows of figure_columns(width)
 * cards, each row starting below the tallest card of the row before. A figure card shows its
 * title, then its image scaled by shown_figure_size to the card's width, or an error line when it
 * has no texture, then its caption if it has one.
 */
#include "ui/figures_panel.hpp"

#include "core/page_texts.hpp"
#include "core/theme_values.hpp"
#include "ui/capability_page.hpp"
#include "ui/widgets.hpp"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

namespace desktop::figures_panel {

void draw_figure_card(const ShownFigure& shown, Rgba8 caption_colour, Rgba8 error_colour, const UiFonts& fonts) {
    styled_text(fonts.bold, 15.0f, default_text_colour(), shown.figure.title);
    // A figure without a texture could not be rasterised, so an error line takes the picture's
    // place.
    if (!shown.texture) {
        styled_text(fonts.proportional, text_styles.body, error_colour, "This figure could not be drawn.");
    } else {
        const ShownSize size =
            shown_figure_size(ImGui::GetContentRegionAvail().x, shown.texture->width(), shown.texture->height());
        // The GL texture id is widened through uintptr_t to fit ImGui's pointer-sized texture
        // handle.
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(shown.texture->id())),
                     ImVec2(size.width, size.height));
    }
    if (!shown.figure.caption.empty())
        styled_text(fonts.proportional, text_styles.small, caption_colour, shown.figure.caption);
}

}  // namespace desktop::figures_panel

namespace desktop {

void draw_figures_section(const std::vector<ShownFigure>& figures, const Palette& palette, const UiFonts& fonts,
                          float width) {
    caption_label(fonts, palette.muted(), "Figures for these inputs");
    const int columns = figure_columns(width);
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // Gaps come only between columns: 1000 points, two columns and an 8-point gap give cards (1000
    // - 8) / 2 = 496 wide.
    const float column_width = (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    for (std::size_t first = 0; first < figures.size(); first += static_cast<std::size_t>(columns)) {
        const ImVec2 row_start = ImGui::GetCursorScreenPos();
        float row_bottom = row_start.y;
        // The last row stops at the final figure, so it may hold fewer cards than columns.
        for (int c = 0; c < columns && first + static_cast<std::size_t>(c) < figures.size(); ++c) {
            ImGui::SetCursorScreenPos(ImVec2(row_start.x + static_cast<float>(c) * (column_width + gap), row_start.y));
            // The figure's index in the whole list gives every card a distinct ID scope.
            ImGui::PushID(static_cast<int>(first) + c);
            card(palette, column_width, [&](float) {
                figures_panel::draw_figure_card(figures[first + static_cast<std::size_t>(c)], palette.muted(),
                                                palette.red(), fonts);
            });
            ImGui::PopID();
            // Cards in a row may differ in height; the row's bottom follows the tallest.
            row_bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
        }
        ImGui::SetCursorScreenPos(ImVec2(row_start.x, row_bottom));
        // ImGui needs an item after SetCursorScreenPos for the window to take in the new position,
        // so an empty Dummy is submitted there.
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        vertical_space(8.0f);
    }
}

}  // namespace desktop
