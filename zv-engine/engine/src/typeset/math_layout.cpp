// Text runs, the leaf kinds and the dispatch on a node's kind tag.
#include <zv/typeset/math_layout.hpp>

#include <zv/unicode/unicode.hpp>

#include "math_node_args.hpp"

#include <memory>
#include <string_view>
#include <utility>

namespace zv {

namespace math_layout {

constexpr std::u32string_view tall_marks = U"bdfhklt()[]{}|/∑∏∫√‖⌊⌋⌈⌉ℓ∂";
constexpr std::u32string_view descenders = U"gjpqyβγζημξρφχψ()[]{}|/,;∫⌊⌋";

// Uppercase letters, ASCII digits and the listed marks reach the taller ascent in layout_text_run.
bool is_tall(char32_t c) {
    return unicode::is_uppercase(c) || unicode::is_ascii_digit(c) || tall_marks.find(c) != std::u32string_view::npos;
}

bool has_descent(char32_t c) { return descenders.find(c) != std::u32string_view::npos; }

// The first argument's number as a double; 0 when it is not a number.
float em_value(const MathNode& node) {
    const MathNode* value = math_node_args::arg(node, 0);
    if (value == nullptr || !value->is_number()) return 0.0f;
    return static_cast<float>(value->number_as_double());
}

// A fraction has a bar unless its third argument is the integer 0.
bool has_bar(const MathNode& node) {
    const MathNode* flag = math_node_args::arg(node, 2);
    if (flag == nullptr || !flag->is_number()) return true;
    const std::string& text = flag->number_text();
    // A number written with a point or an exponent is not an integer, so 0.0 and 0e0 still draw
    // the bar.
    const bool integer = text.find_first_of(".eE") == std::string::npos;
    return !(integer && flag->number_as_int64() == 0);
}

MathBox text_leaf(const MathContext& ctx, const MathNode& node, std::string_view family, const MathStyle& style) {
    return layout_text_run(ctx, math_node_args::text_arg(node, 0), family, style.size, ctx.math_colour);
}

}  // namespace math_layout

MathBox layout_text_run(const MathContext& ctx, std::string_view text, std::string_view family, float size,
                        Rgba colour) {
    LaidOutText laid = ctx.fonts.layout_text(text, family, size, colour);
    // Placing the text at -baseline puts its baseline on y = 0. When the font reports no baseline,
    // 0.93 of the size is assumed.
    const float baseline = laid.first_baseline.value_or(0.93f * size);
    bool tall = false;
    bool descent = false;
    // Scanning stops as soon as both a tall and a descending character have been seen.
    for (const char32_t c : unicode::code_points(text)) {
        tall = tall || math_layout::is_tall(c);
        descent = descent || math_layout::has_descent(c);
        if (tall && descent) break;
    }
    MathBox box;
    box.width = laid.width;
    // Ascent and descent come from the characters, not from font metrics. At size 20, "x" gets
    // ascent 10.8 and descent 0.4, while "g" gets descent 4.4.
    box.ascent = (tall ? 0.74f : 0.54f) * size;
    box.descent = (descent ? 0.22f : 0.02f) * size;
    box.items.emplace_back(MathTextItem{std::make_shared<const LaidOutText>(std::move(laid)), {0.0f, -baseline}});
    return box;
}

// Dispatches on the tag; an unknown tag lays out as an empty box of zero width.
MathBox layout_math_node(const MathContext& ctx, const MathNode& node, const MathStyle& style) {
    using math_node_args::arg;
    using math_node_args::text_arg;
    const std::string_view tag = math_node_args::tag(node);
    // The static null node lets arg_or_null return a reference even when an argument is absent.
    static const MathNode null_node;
    auto arg_or_null = [&](std::size_t i) -> const MathNode& {
        const MathNode* a = arg(node, i);
        return a == nullptr ? null_node : *a;
    };
    // A null limit or an absent script means none.
    auto optional_arg = [&](std::size_t i) -> const MathNode* {
        const MathNode* a = arg(node, i);
        return a == nullptr || a->is_null() ? nullptr : a;
    };

    if (tag == "g") {
        const MathNode* items = arg(node, 0);
        // A "g" without an array of items lays out as an empty row.
        if (items == nullptr || !items->is_array()) return layout_row(ctx, {}, style);
        return layout_row(ctx, items->items(), style);
    }
    if (tag == "i") {
        MathBox box = math_layout::text_leaf(ctx, node, "math-it", style);
        // single_letter is set only for an italic leaf of exactly one code point.
        box.single_letter = unicode::count_code_points(text_arg(node, 0)) == 1;
        return box;
    }
    if (tag == "r" || tag == "n" || tag == "o" || tag == "p") return math_layout::text_leaf(ctx, node, "math", style);
    if (tag == "k") return math_layout::text_leaf(ctx, node, "math-bf", style);
    // Prose inside math uses 94% of the size and the prose colour.
    if (tag == "t") return layout_text_run(ctx, text_arg(node, 0), "prose", 0.94f * style.size, ctx.prose_colour);
    if (tag == "s") return space_box(math_layout::em_value(node) * style.size);
    if (tag == "_") return layout_scripts(ctx, arg_or_null(0), optional_arg(1), nullptr, style);
    if (tag == "^") return layout_scripts(ctx, arg_or_null(0), nullptr, optional_arg(1), style);
    if (tag == "^_") return layout_scripts(ctx, arg_or_null(0), optional_arg(1), optional_arg(2), style);
    if (tag == "f") return layout_fraction(ctx, arg_or_null(0), arg_or_null(1), math_layout::has_bar(node), style);
    if (tag == "q") return layout_root(ctx, arg_or_null(0), optional_arg(1), style);
    if (tag == "L") return layout_large_operator(ctx, text_arg(node, 0), optional_arg(1), optional_arg(2), style);
    if (tag == "a") return layout_accent(ctx, text_arg(node, 0), arg_or_null(1), style);
    if (tag == "d") {
        // The body is laid out in the same style, and only the size is passed on for the
        // delimiters.
        MathBox body = layout_math_node(ctx, arg_or_null(2), style);
        return layout_delimited(ctx, text_arg(node, 0), text_arg(node, 1), std::move(body), style.size);
    }
    if (tag == "m") {
        const MathNode* alignment = arg(node, 3);
        // The alignment defaults to "c" when the fourth argument is absent or not a string.
        std::string_view align = "c";
        if (alignment != nullptr && alignment->is_string()) align = alignment->as_string();
        return layout_matrix(ctx, arg_or_null(0), text_arg(node, 1), text_arg(node, 2), align, style);
    }
    return MathBox{};
}

}  // namespace zv
