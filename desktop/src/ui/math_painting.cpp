/*
 * Paints a typeset formula box into an ImGui draw list by visiting each item variant with one
 * Painter. The Painter holds the target list, the origin that every box coordinate is offset by,
 * the one colour used for all shapes, and the text layout whose font_for picks the font each text
 * was measured with.
 */
#include "ui/math_painting.hpp"

#include <variant>
#include <vector>

namespace desktop {

namespace math_painting {

struct Painter {
    ImDrawList& list;
    ImVec2 origin;
    ImU32 colour;
    const ImGuiTextLayout& fonts;

    ImVec2 at(zv::MathPoint p) const { return ImVec2(origin.x + p.x, origin.y + p.y); }

    void operator()(const zv::MathTextItem& item) const {
        // A text item with no laid-out text, or with an empty string, draws nothing.
        if (!item.text || item.text->text.empty()) return;
        const std::string& text = item.text->text;
        // The item's top-left corner is its drawing position, and the text keeps its laid-out
        // colour instead of the box colour.
        list.AddText(fonts.font_for(item.text->family, item.text->size), item.text->size, at(item.top_left),
                     imgui_colour(item.text->colour), text.data(), text.data() + text.size());
    }
    void operator()(const zv::MathRectItem& item) const { list.AddRectFilled(at(item.min), at(item.max), colour); }
    void operator()(const zv::MathPathItem& item) const {
        // A polyline needs two points, and a zero width or fully transparent colour would show
        // nothing, so these cases return before the point list is built.
        if (item.stroke_width <= 0.0f || (colour & IM_COL32_A_MASK) == 0 || item.points.size() < 2) return;
        std::vector<ImVec2> points;
        points.reserve(item.points.size());
        for (const zv::MathPoint& p : item.points) points.push_back(at(p));
        list.AddPolyline(points.data(), static_cast<int>(points.size()), colour, ImDrawFlags_None, item.stroke_width);
    }
    void operator()(const zv::MathDotItem& item) const { list.AddCircleFilled(at(item.centre), item.radius, colour); }
    void operator()(const zv::MathRingItem& item) const {
        // A segment count of 0 lets ImGui choose how many segments to use from the radius.
        list.AddCircle(at(item.centre), item.radius, colour, 0, item.stroke_width);
    }
};

}  // namespace math_painting

void paint_math_box(ImDrawList& painter, ImVec2 origin, const zv::MathBox& box, ImU32 colour,
                    const ImGuiTextLayout& fonts) {
    const math_painting::Painter paint{painter, origin, colour, fonts};
    // std::visit calls the operator() that matches each item's alternative, in the box's item
    // order, so later items paint over earlier ones.
    for (const zv::MathItem& item : box.items) std::visit(paint, item);
}

}  // namespace desktop
