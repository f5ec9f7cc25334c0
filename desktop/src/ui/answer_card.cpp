/*
 * Draws the answer card and the explanation card of a capability page. draw_answer_card shows the
 * outcome badge in green or red. An unsolved answer stops after its message. A solved one shows
 * each value line in its own inset block, followed by the heading, the joined assumptions and the
 * timing. draw_value_line lays out one block: the wrapped value text on the left and a "Copy"
 * button pinned to the block's top-right corner. It moves the cursor back and forth to place both.
 */
#include "ui/answer_card.hpp"

#include "core/page_texts.hpp"
#include "core/theme_values.hpp"
#include "ui/text_runs.hpp"
#include "ui/theme.hpp"
#include "ui/widget_states.hpp"
#include "ui/widgets.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desktop::answer_card {

// One value: name, " = ", the value (cut for display) and the unit, with
// every digit in the tooltip and on the clipboard through "Copy".
void draw_value_line(const ValueLine& line, bool dark, const Palette& palette, const UiFonts& fonts, float width) {
    // The button's width is measured under the same font scope it is drawn in, so the right
    // alignment below matches what is drawn.
    const char* copy = "Copy";
    float copy_width = 0.0f;
    {
        const FontScope font(fonts.proportional, text_styles.button);
        copy_width = ImGui::CalcTextSize(copy).x + 2 * ImGui::GetStyle().FramePadding.x;
    }
    // The row's top-left corner is kept so the Copy button can be placed back on the first line
    // after the text has advanced the cursor.
    const ImVec2 row = ImGui::GetCursorScreenPos();
    // One formatted text: it wraps as a whole, only at its spaces.
    const std::string value = shown_value_text(line.value_text);
    const std::string unit = line.unit.empty() ? std::string() : " " + line.unit;
    std::vector<TextRun> runs = {{&fonts.monospace, 17.0f, palette.accent(), line.name},
                                 {&fonts.monospace, 17.0f, palette.muted(), " = "},
                                 {&fonts.bold, 19.0f, palette.foreground(), value}};
    if (!unit.empty()) runs.push_back({&fonts.proportional, 16.0f, palette.foreground(), unit});
    // A floor of 1 keeps the wrap width positive when the block is narrower than the reserved 60
    // points.
    draw_text_runs(runs, std::max(width - 60.0f, 1.0f));
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 40.0f);
        styled_text(fonts.proportional, text_styles.body, default_text_colour(), line.exact_text);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    // The cursor below the value text is saved. The label is restored to it after the button, so
    // it follows the text and not the button.
    const ImVec2 after = ImGui::GetCursorScreenPos();
    // Right-aligns the button in the block: with width 400 and a button 50 wide it sits at row.x +
    // 350. It is clamped to row.x when the block is narrower than the button.
    ImGui::SetCursorScreenPos(ImVec2(row.x + std::max(width - copy_width, 0.0f), row.y));
    {
        const FontScope font(fonts.proportional, text_styles.button);
        if (with_state_look(dark, FramedWidget::Button, [&] { return ImGui::SmallButton(copy); }))
            ImGui::SetClipboardText(copied_value_text(line).c_str());
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Copy every digit");
    ImGui::SetCursorScreenPos(after);
    if (!line.label.empty()) styled_text(fonts.proportional, text_styles.small, palette.muted(), line.label);
}

}  // namespace desktop::answer_card

namespace desktop {

// An unsolved answer shows only its badge and message, with no value lines, heading, assumptions
// or timing.
void draw_answer_card(const ComputedAnswer& answer, bool dark, const Palette& palette, const UiFonts& fonts) {
    styled_text(fonts.bold, 17.0f, answer.solved ? palette.green() : palette.red(), outcome_badge(answer.outcome));
    if (!answer.solved) {
        styled_text(fonts.proportional, text_styles.body, default_text_colour(), answer.message);
        return;
    }
    for (std::size_t i = 0; i < answer.lines.size(); ++i) {
        // Every row has a button with the same "Copy" label, so the row index is pushed as an ID
        // scope to keep their ImGui IDs distinct.
        ImGui::PushID(static_cast<int>(i));
        framed_block(palette.inset(), palette.inset(), 0.0f, ImVec2(12.0f, 8.0f), 8.0f, ImGui::GetContentRegionAvail().x,
                     [&](float inner) { answer_card::draw_value_line(answer.lines[i], dark, palette, fonts, inner); });
        ImGui::PopID();
        vertical_space(2.0f);
    }
    if (!answer.heading.empty()) styled_text(fonts.proportional, text_styles.small, palette.muted(), answer.heading);
    if (!answer.assumptions.empty()) {
        std::string assumes = "Assumes: ";
        // Joins with "; " between items: {"a", "b"} gives "Assumes: a; b".
        for (std::size_t i = 0; i < answer.assumptions.size(); ++i)
            assumes += (i > 0 ? "; " : "") + answer.assumptions[i];
        styled_text(fonts.proportional, text_styles.small, palette.muted(), assumes);
    }
    styled_text(fonts.proportional, text_styles.small, palette.muted(),
                "Computed in " + elapsed_text(answer.elapsed_ms) + " on this computer.");
}

void draw_explanation_card(std::string_view explanation, const UiFonts& fonts) {
    styled_text(fonts.bold, 17.0f, default_text_colour(), "What this means");
    styled_text(fonts.proportional, text_styles.body, default_text_colour(), explanation);
}

}  // namespace desktop
