/*
 * Draws a capability page's form card in immediate mode each frame: a heading and hint, the
 * optional target chooser, the input rows in columns, then the Compute and Reset row. Widgets edit
 * the form's rows directly through their value_text and unit_text strings. Requests to compute or
 * reset are only flagged in PageActions for the caller to act on. The row chosen as the target is
 * left out of the inputs. Widget IDs are built from row positions and names so that rows sharing a
 * label never clash.
 */
#include "ui/form_card.hpp"

#include "core/page_texts.hpp"
#include "core/theme_values.hpp"
#include "ui/keyboard_focus.hpp"
#include "ui/theme.hpp"
#include "ui/widget_states.hpp"
#include "ui/widgets.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace desktop::form_card {

constexpr Rgba8 compute_fill{0xe0, 0x30, 0x6f, 255};
constexpr Rgba8 white{0xff, 0xff, 0xff, 255};

// Both the main and the keypad Enter key count.
bool enter_pressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
}

// Enter ends the editing of a one-line field: it has just lost the focus.
bool entered(PageActions& actions) {
    // IsItemDeactivated holds in the frame the field stops being edited, so clicking away or
    // tabbing out does not request a compute, only an Enter press does.
    const bool done = ImGui::IsItemDeactivated() && enter_pressed();
    if (done) actions.compute_requested = true;
    return done;
}

// For example, a row named "v" with label "speed" reads "v — speed".
std::string row_choice_text(const FormRow& row) { return row.name + " \u2014 " + row.label; }

void draw_target_chooser(CapabilityForm& form, bool dark, const UiFonts& fonts) {
    styled_text(fonts.bold, text_styles.body, default_text_colour(), "Find", false);
    ImGui::SameLine();
    // The closed combo shows nothing without a target, the bare target name if no row has that
    // name, and otherwise the matching row's choice text.
    std::string closed;
    if (form.target) {
        closed = *form.target;
        for (const FormRow& row : form.rows)
            if (row.name == *form.target) {
                closed = row_choice_text(row);
                break;
            }
    }
    // The width is the space left minus 8, never more than 460.
    ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x - 8.0f, 460.0f));
    // Everything after "##" is ID only, so the combo has no visible label, and the form key keeps
    // the IDs of different forms apart.
    const std::string id = "##find-" + form.key;
    if (with_state_look(dark, FramedWidget::DropDown, [&] { return ImGui::BeginCombo(id.c_str(), closed.c_str()); })) {
        for (std::size_t i = 0; i < form.rows.size(); ++i) {
            const FormRow& row = form.rows[i];
            ImGui::PushID(static_cast<int>(i));
            const bool selected = form.target && *form.target == row.name;
            // Picking the row that is already the target changes nothing.
            if (ImGui::Selectable(row_choice_text(row).c_str(), selected) && !selected) form.target = row.name;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
}

// A drop-down of choices; an optional row offers "— default —" (empty) first.
void draw_choice(FormRow& row, const std::vector<std::string>& choices, std::size_t position, float width, bool dark) {
    // An empty value_text means nothing is chosen: required rows prompt for a choice, and optional
    // rows show that the default applies.
    const char* empty_text = row.required ? "\u2014 choose \u2014" : "\u2014 default \u2014";
    const std::string closed = row.value_text.empty() ? empty_text : row.value_text;
    const std::string id = "##choice-" + std::to_string(position) + "-" + row.name;
    ImGui::SetNextItemWidth(width);
    if (!with_state_look(dark, FramedWidget::DropDown, [&] { return ImGui::BeginCombo(id.c_str(), closed.c_str()); }))
        return;
    // Only optional rows offer the default entry; picking it clears value_text, so the empty
    // string is what stands for the default.
    if (!row.required && ImGui::Selectable("\u2014 default \u2014", row.value_text.empty())) row.value_text.clear();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(choices[i].c_str(), row.value_text == choices[i])) row.value_text = choices[i];
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

void draw_form_row(FormRow& row, std::size_t position, const std::optional<std::string>& focus,
                   PageActions& actions, bool dark, const Palette& palette, const UiFonts& fonts) {
    // Scoping by position lets every row reuse the same "##value" and "##unit" IDs.
    ImGui::PushID(static_cast<int>(position));
    // Label line.
    styled_text(fonts.monospace, text_styles.monospace, palette.accent(), row.name, false);
    const std::string label = row.required ? row.label : row.label + " (optional)";
    if (!label.empty()) {
        flow_item(text_width(fonts.proportional, text_styles.small, label), false);
        styled_text(fonts.proportional, text_styles.small, palette.muted(), label, false);
    }
    // Value line.
    const bool has_unit = !row.kind_unit.empty() && row.kind_unit != "1";
    const float reserved = has_unit ? 96.0f : 0.0f;
    // The value field leaves 96 for the unit field plus an 8 margin, and is at least 60 wide; with
    // 300 available and a unit it gets 196, and with 100 available it gets 60.
    const float width = std::max(ImGui::GetContentRegionAvail().x - reserved - 8.0f, 60.0f);
    static const std::vector<std::string> booleans = {"true", "false"};
    if (row.input_type == "choice") {
        draw_choice(row, row.choices, position, width, dark);
    } else if (row.input_type == "boolean") {
        draw_choice(row, booleans, position, width, dark);
    } else {
        // The hint is chosen by input type first, so an optional vector row still shows the vector
        // example rather than the default hint.
        const char* hint = row.input_type == "vector"   ? "e.g. 1, 2, 3"
                           : row.input_type == "matrix" ? "e.g. [[1, 2], [3, 4]]"
                           : !row.required              ? "leave empty for the default"
                                                        : "";
        ImGui::SetNextItemWidth(width);
        with_state_look(dark, FramedWidget::TextField,
                        [&] { return ImGui::InputTextWithHint("##value", hint, &row.value_text); });
        // The page stays at its top, where the reading card stands.
        if (focus && *focus == row.name) focus_last_item_without_scrolling();
        // Enter in a value field flags a compute; its return value is not needed here.
        form_card::entered(actions);
    }
    if (has_unit) {
        ImGui::SameLine();
        // The unit field is 84 wide, leaving 12 of the reserved 96 for the gap after SameLine.
        ImGui::SetNextItemWidth(reserved - 12.0f);
        with_state_look(dark, FramedWidget::TextField, [&] { return ImGui::InputText("##unit", &row.unit_text); });
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Unit (any unit of the same kind, e.g. %s)", row.kind_unit.c_str());
        form_card::entered(actions);
    }
    ImGui::PopID();
}

// A small turning arc, as tall as a button.
void busy_indicator(Rgba8 colour) {
    const float size = text_styles.interact_min_height;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(size, size));
    const float radius = size * 0.35f;
    const ImVec2 centre(at.x + size * 0.5f, at.y + size * 0.5f);
    // The start angle advances 6 radians per second, and the arc spans 4.4 of the circle's 2π
    // radians in 24 segments, so it appears to turn.
    const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PathArcTo(centre, radius, start, start + 4.4f, 24);
    // Flags 0 leave the path open, so it is stroked as an arc 2.5 thick rather than a closed ring.
    list->PathStroke(imgui_u32(colour), 0, 2.5f);
}

void draw_compute_row(bool busy, PageActions& actions, bool dark, const Palette& palette, const UiFonts& fonts) {
    const float row_top = ImGui::GetCursorPosY();
    ImGui::PushStyleColor(ImGuiCol_Button, imgui_vec4(compute_fill));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, imgui_vec4(scale_channels(compute_fill, 1.1f)));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, imgui_vec4(scale_channels(compute_fill, 0.9f)));
    ImGui::PushStyleColor(ImGuiCol_Text, imgui_vec4(white));
    {
        // The block ends the bold font scope before the Reset button, which uses the proportional
        // font.
        const FontScope font(fonts.bold, text_styles.button);
        // While a job is busy, Compute is greyed out and ignores clicks; the tooltip below still
        // shows because of AllowWhenDisabled.
        ImGui::BeginDisabled(busy);
        // The button is as wide as its text plus the frame padding on both sides, and at least
        // 110.
        const float compute_width =
            std::max(ImGui::CalcTextSize("Compute").x + 2 * ImGui::GetStyle().FramePadding.x, 110.0f);
        if (with_state_look(dark, FramedWidget::Button,
                            [&] { return ImGui::Button("Compute", ImVec2(compute_width, 30.0f)); }))
            actions.compute_requested = true;
        ImGui::EndDisabled();
    }
    ImGui::PopStyleColor(4);
    // The last item here is still the Compute button, since popping colours adds no item.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("Enter");
    ImGui::SameLine();
    {
        const FontScope font(fonts.proportional, text_styles.button);
        const float reset_width =
            std::max(ImGui::CalcTextSize("Reset").x + 2 * ImGui::GetStyle().FramePadding.x, 80.0f);
        if (with_state_look(dark, FramedWidget::Button,
                            [&] { return ImGui::Button("Reset", ImVec2(reset_width, 30.0f)); }))
            actions.reset_requested = true;
    }
    // The last item is now the Reset button.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Back to the worked example");
    if (busy) {
        ImGui::SameLine();
        busy_indicator(palette.accent());
    }
    const char* offline = "Runs on this computer, offline.";
    flow_item(text_width(fonts.proportional, text_styles.small, offline), false);
    // Beside the 30-point buttons, centred on them.
    if (ImGui::GetCursorPosY() == row_top)
        ImGui::SetCursorPosY(row_top + (30.0f - text_styles.small) * 0.5f - ImGui::GetStyle().FramePadding.y);
    styled_text(fonts.proportional, text_styles.small, palette.muted(), offline, false);
}

}  // namespace desktop::form_card

namespace desktop {

void draw_form_card(CapabilityPage& page, bool dark, const Palette& palette, const UiFonts& fonts,
                    const std::optional<std::string>& focus, PageActions& actions) {
    CapabilityForm& form = page.form;
    styled_text(fonts.bold, 17.0f, default_text_colour(), "Compute");
    styled_text(fonts.proportional, text_styles.small, palette.muted(),
                form.chooses_target
                    ? "Choose the quantity to find, fill in the others (any unit of the right kind), then press Compute."
                    : "Fill in the inputs (prefilled with a worked example), then press Compute.");
    vertical_space(6.0f);
    if (form.chooses_target) {
        form_card::draw_target_chooser(form, dark, fonts);
        vertical_space(4.0f);
    }
    // Holds the indices into form.rows of every row except the target, in order.
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < form.rows.size(); ++i)
        if (!form.target || form.rows[i].name != *form.target) shown.push_back(i);

    const float width = ImGui::GetContentRegionAvail().x;
    const int columns = form_columns(width);
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // For example, 700 wide, 2 columns and a gap of 8 give (700 - 8) / 2 = 346 per column.
    const float column_width = (width - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    // Each pass lays out one visual line of up to `columns` rows side by side; the last line may
    // hold fewer.
    for (std::size_t first = 0; first < shown.size(); first += static_cast<std::size_t>(columns)) {
        const ImVec2 row_start = ImGui::GetCursorScreenPos();
        float row_bottom = row_start.y;
        for (int c = 0; c < columns && first + static_cast<std::size_t>(c) < shown.size(); ++c) {
            const float left = row_start.x + static_cast<float>(c) * (column_width + gap);
            ImGui::SetCursorScreenPos(ImVec2(left, row_start.y));
            ImGui::BeginGroup();
            // Wrapping text at the column's right edge keeps labels from running into the next
            // column.
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + column_width);
            {
                // The column's right edge in screen coordinates is passed to ContentEdge for the
                // duration of this row.
                const ContentEdge edge(left + column_width);
                // The index into form.rows, not the place in `shown`, is passed as the position,
                // so a row's IDs stay the same when the target changes.
                const std::size_t index = shown[first + static_cast<std::size_t>(c)];
                form_card::draw_form_row(form.rows[index], index, focus, actions, dark, palette, fonts);
            }
            ImGui::PopTextWrapPos();
            ImGui::EndGroup();
            // The line's bottom is the bottom of its tallest column.
            row_bottom = std::max(row_bottom, ImGui::GetItemRectMax().y);
        }
        ImGui::SetCursorScreenPos(ImVec2(row_start.x, row_bottom));
        // The empty Dummy submits an item at the moved cursor, so the window's content extent and
        // the next line follow the tallest column.
        ImGui::Dummy(ImVec2(0.0f, 0.0f));
        vertical_space(4.0f);
    }
    vertical_space(6.0f);
    form_card::draw_compute_row(page.busy, actions, dark, palette, fonts);
}

}  // namespace desktop
