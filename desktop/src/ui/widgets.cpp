/*
 * Shared widget helpers: font scopes, styled text, links, flow layout, a narrowed content edge,
 * and framed blocks and cards. framed_block combines several of them. It draws the body into
 * channel 1 inside a clip rect, a wrap position and a ContentEdge at the inner width. Then it
 * measures the group and draws the fill and outline into channel 0, so they end up beneath the
 * body once the channels merge. Finally it registers the whole block as one item.
 */
#include "ui/widgets.hpp"

#include "ui/text_runs.hpp"
#include "ui/theme.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>

namespace desktop::widgets {

constexpr float card_margin = 16.0f;
constexpr float card_radius = 10.0f;

}  // namespace desktop::widgets

namespace desktop {

// drawn_at picks a loaded font, and the window font scale stretches it to the exact size. For
// example, a font loaded at 16 and used at 13.5 gets a scale of 0.84375.
FontScope::FontScope(const FontFamily& family, float size) {
    ImFont* used = family.drawn_at(size);
    ImGui::PushFont(used);
    ImGui::SetWindowFontScale(size / used->FontSize);
}

FontScope::~FontScope() {
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopFont();
}

// With wrap off, the width passed is 0, which draw_text_runs treats as no limit.
void styled_text(const FontFamily& family, float size, Rgba8 colour, std::string_view text, bool wrap) {
    const TextRun run{&family, size, colour, text};
    draw_text_runs(std::span(&run, 1), wrap ? wrap_width() : 0.0f);
}

float wrap_width() {
    const float wrap_pos = ImGui::GetCurrentWindow()->DC.TextWrapPos;
    // A negative TextWrapPos is clamped to 0, and CalcWrapWidthForPos then wraps at the right edge
    // of the window's work area.
    return ImGui::CalcWrapWidthForPos(ImGui::GetCursorScreenPos(), std::max(wrap_pos, 0.0f));
}

Rgba8 default_text_colour() {
    const ImVec4 c = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    // Rounds to the nearest byte after clamping; for example, 0.5 becomes 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Rgba8{byte(c.x), byte(c.y), byte(c.z), byte(c.w)};
}

bool link(std::string_view text, Rgba8 colour, std::string_view id) {
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // The "##" prefix hides the label, so `id` alone tells links apart and must be unique within
    // the window.
    const std::string button_id = "##link" + std::string(id);
    // The width is kept at least 1, because ImGui asserts that an invisible button has a nonzero
    // size, as empty text would give.
    const bool clicked = ImGui::InvisibleButton(button_id.c_str(), ImVec2(std::max(size.x, 1.0f), size.y));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddText(start, imgui_u32(colour), text.data(), text.data() + text.size());
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // The underline is drawn along the bottom of the text only while it is hovered.
        list->AddLine(ImVec2(start.x, start.y + size.y), ImVec2(start.x + size.x, start.y + size.y), imgui_u32(colour));
    }
    return clicked;
}

bool styled_link(const FontFamily& family, float size, Rgba8 colour, std::string_view text, std::string_view id) {
    const FontScope font(family, size);
    return link(text, colour, id);
}

float text_width(const FontFamily& family, float size, std::string_view text) {
    ImFont* used = family.drawn_at(size);
    // Measured at the requested size directly, so no FontScope is needed.
    return used->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// The next item goes on the same row unless it would pass the wrap position, or the content
// region's right edge when there is none. For example, with the cursor at 300, an item 120 wide
// and a right edge of 400, the item starts a new line.
void flow_item(float item_width, bool first) {
    if (first) return;
    ImGui::SameLine();
    const float wrap = ImGui::GetCurrentWindow()->DC.TextWrapPos;
    const float right = wrap > 0.0f ? wrap : ImGui::GetContentRegionMax().x;
    if (ImGui::GetCursorPosX() + item_width > right) ImGui::NewLine();
}

// The edges are only ever pulled in (min), never pushed out, and the destructor restores them.
// While this lives, widgets that fill the available width stop at `right`.
ContentEdge::ContentEdge(float right) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    content_right_ = window->ContentRegionRect.Max.x;
    work_right_ = window->WorkRect.Max.x;
    window->ContentRegionRect.Max.x = std::min(content_right_, right);
    window->WorkRect.Max.x = std::min(work_right_, right);
}

ContentEdge::~ContentEdge() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->ContentRegionRect.Max.x = content_right_;
    window->WorkRect.Max.x = work_right_;
}

void framed_block(Rgba8 fill, Rgba8 outline, float outline_width, ImVec2 margin, float radius, float width,
                  const std::function<void(float inner_width)>& body) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    ImDrawListSplitter splitter;
    splitter.Split(list, 2);
    splitter.SetCurrentChannel(list, 1);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    // At least 1, so a block narrower than its margins still has a positive inner width.
    const float inner = std::max(width - 2 * margin.x, 1.0f);
    ImGui::SetCursorScreenPos(ImVec2(start.x + margin.x, start.y + margin.y));
    // What does not wrap (a long link) is cut at the inner edge.
    ImGui::PushClipRect(ImVec2(start.x, -FLT_MAX), ImVec2(start.x + margin.x + inner, FLT_MAX), true);
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
    {
        const ContentEdge edge(start.x + margin.x + inner);
        body(inner);
    }
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::PopClipRect();
    // EndGroup made the group the last item, so its bottom plus the bottom margin gives the
    // block's height.
    const float height = ImGui::GetItemRectMax().y - start.y + margin.y;
    // The fill is recorded after the body but in channel 0, so it is drawn beneath the body when
    // the channels merge.
    splitter.SetCurrentChannel(list, 0);
    const ImVec2 end(start.x + width, start.y + height);
    list->AddRectFilled(start, end, imgui_u32(fill), radius);
    if (outline_width > 0.0f) list->AddRect(start, end, imgui_u32(outline), radius, 0, outline_width);
    splitter.Merge(list);
    // Resetting the cursor and adding a Dummy of the full size makes the block one item for
    // layout.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, height));
}

void card(const Palette& palette, float width, const std::function<void(float inner_width)>& body) {
    framed_block(palette.surface(), palette.border(), 1.0f, ImVec2(widgets::card_margin, widgets::card_margin),
                 widgets::card_radius, width, body);
}

// ItemSpacing.y is subtracted so the total gap comes to `points`. For example, 12 points with a
// spacing of 4 gives a dummy of 8, and any value below the spacing gives 0.
void vertical_space(float points) { ImGui::Dummy(ImVec2(0.0f, std::max(points - ImGui::GetStyle().ItemSpacing.y, 0.0f))); }

}  // namespace desktop
