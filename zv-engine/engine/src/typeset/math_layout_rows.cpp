// Rows with their spacing rules, bases with scripts (primes included) and
// stacked fractions.
#include <zv/typeset/math_layout.hpp>

#include <zv/unicode/unicode.hpp>

#include "math_node_args.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace zv {

namespace math_layout_rows {

// is_binary_operator searches this by code point, so each entry must be a single code point.
constexpr std::u32string_view binary_operators = U"+−·×÷±∓∩∪∖∧∨⊕⊗⊙∘∗∙⊔";

bool is_one_of(std::string_view value, std::initializer_list<std::string_view> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}

// Kinds that a word such as "log" keeps apart from by 0.2 s.
bool spaced_from_words(std::string_view kind) {
    return is_one_of(kind, {"^", "_", "^_", "a", "d", "f", "g", "i", "k", "n", "q"});
}

// The spacing class an item leaves behind it.
std::string_view item_class(const MathNode& item) {
    // Only one-character r items become brackets. A preceding ")" therefore spaces a following
    // word, while "x" does not.
    const std::string_view tag = math_node_args::tag(item);
    if (tag == "o") return "o";
    if (tag == "r") {
        const std::string_view text = math_node_args::text_arg(item, 0);
        if (text.size() == 1) {
            if (text == "(" || text == "[" || text == "{") return "open";
            if (text == ")" || text == "]" || text == "}") return "close";
        }
        return "r";
    }
    return tag;
}

// A single character among the binary operators.
bool is_binary_operator(std::string_view text) {
    // Exactly one listed code point: "−" matches, while the empty text and "−−" do not.
    const auto cps = unicode::code_points(text);
    auto it = cps.begin();
    if (it == cps.end()) return false;
    const char32_t c = *it;
    if (++it != cps.end()) return false;
    return binary_operators.find(c) != std::u32string_view::npos;
}

// Two or more characters, all letters: "log", "softmax", "AP".
bool is_word(std::string_view text) {
    // "log" passes, while "x" (one letter) and "x2" (a digit) fail and take the ordinary path in
    // layout_row.
    std::size_t count = 0;
    for (const char32_t c : unicode::code_points(text)) {
        if (!unicode::is_ascii_letter(c) && !unicode::is_alphabetic(c)) return false;
        ++count;
    }
    return count >= 2;
}

bool is_prime(std::string_view text) { return text == "′" || text == "″" || text == "‴"; }

// A superscript that is a prime, or a row that starts with one: the prime
// text, and what remains of the superscript (none when nothing does).
struct PrimeSplit {
    std::string_view prime;
    std::optional<MathNode> rest;
};

// ′ alone yields a prime with no rest, and g[′, 2] yields ′ with rest g[2]. g[2, ′] and any other
// tag yield nothing.
std::optional<PrimeSplit> split_prime(const MathNode& sup) {
    const std::string_view tag = math_node_args::tag(sup);
    if (tag == "r" && is_prime(math_node_args::text_arg(sup, 0))) return PrimeSplit{math_node_args::text_arg(sup, 0), {}};
    if (tag != "g") return std::nullopt;
    const MathNode* items = math_node_args::arg(sup, 0);
    if (items == nullptr || !items->is_array() || items->items().empty()) return std::nullopt;
    const MathNode& first = items->items().front();
    if (math_node_args::tag(first) != "r" || !is_prime(math_node_args::text_arg(first, 0))) return std::nullopt;
    PrimeSplit split{math_node_args::text_arg(first, 0), {}};
    // Items after the prime are copied into a new row. A row holding only the prime leaves rest
    // empty, so the caller drops the superscript.
    if (items->items().size() > 1)
        split.rest = make_row_node(std::vector<MathNode>(items->items().begin() + 1, items->items().end()));
    return split;
}

}  // namespace math_layout_rows

// Builds ["g", [items…]], the shape split_prime reads back through tag and argument 0.
MathNode make_row_node(std::vector<MathNode> items) {
    MathNode row = MathNode::array();
    row.push_back(MathNode::string("g"));
    MathNode list = MathNode::array();
    list.reserve(items.size());
    for (MathNode& item : items) list.push_back(std::move(item));
    row.push_back(std::move(list));
    return row;
}

MathBox layout_row(const MathContext& ctx, std::span<const MathNode> items, const MathStyle& style) {
    using math_layout_rows::is_one_of;
    const float s = style.size;
    // Operator spacing shrinks to 60 % only outside display style, at sizes under 99 % of the base
    // size.
    const bool full_size = s >= 0.99f * style.base_size || style.display;
    MathBox row;
    float x = 0.0f;
    std::string_view previous;  // the class of the previous item; empty at the start
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MathNode& item = items[i];
        const std::string_view tag = math_node_args::tag(item);
        const std::string_view text = math_node_args::text_arg(item, 0);
        if (tag == "o") {
            // A binary operator at the start, or after an opening bracket, an operator, or a p or
            // s item, takes no space, so a leading sign sits against what follows.
            const bool prefix = previous.empty() || is_one_of(previous, {"open", "o", "p", "s"});
            float w = 0.28f * s;
            // At s = 10, "a − b" gets 2.2 on each side, "(−x" gets 0, and a non-binary operator
            // gets 2.8; reduced sizes take 60 % of these.
            if (math_layout_rows::is_binary_operator(text)) w = prefix ? 0.0f : 0.22f * s;
            if (!full_size) w *= 0.6f;
            x += w;
            // Operators are laid out directly as a math run at size s, not through
            // layout_math_node.
            MathBox op = layout_text_run(ctx, text, "math", s, ctx.math_colour);
            const float width = op.width;
            append_box(row, std::move(op), x, 0.0f);
            x += width + w;
        } else if (tag == "r" && math_layout_rows::is_word(text)) {
            // Spacing before a word checks the previous item's class; spacing after it checks the
            // next item's raw tag, so a following "(" (tag r) gets no gap.
            if (math_layout_rows::spaced_from_words(previous) || previous == "close") x += 0.2f * s;
            MathBox word = layout_math_node(ctx, item, style);
            const float width = word.width;
            append_box(row, std::move(word), x, 0.0f);
            x += width;
            if (i + 1 < items.size() && math_layout_rows::spaced_from_words(math_node_args::tag(items[i + 1])))
                x += 0.2f * s;
        } else {
            MathBox piece = layout_math_node(ctx, item, style);
            const float width = piece.width;
            append_box(row, std::move(piece), x, 0.0f);
            x += width;
            // Punctuation keeps its space in scripts too.
            if (tag == "p") x += 0.17f * s;
        }
        // Recorded after placement so that the next item sees this item's class.
        previous = math_layout_rows::item_class(item);
    }
    // The width is the pen position, so it includes any space left after a final operator, word or
    // punctuation.
    row.width = x;
    row.single_letter = false;
    return row;
}

MathBox layout_scripts(const MathContext& ctx, const MathNode& base, const MathNode* sub, const MathNode* sup,
                       const MathStyle& style) {
    // The subscript becomes the lower limit and the superscript the upper one; primes are not
    // split off on this path.
    if (math_node_args::tag(base) == "L")
        return layout_large_operator(ctx, math_node_args::text_arg(base, 0), sub, sup, style);
    const float s = style.size;
    MathBox b = layout_math_node(ctx, base, style);

    // sup may point into rest below, so rest lives until the function returns.
    std::optional<MathNode> rest;  // owns what remains of a superscript after its prime
    if (sup != nullptr) {
        if (std::optional<math_layout_rows::PrimeSplit> split = math_layout_rows::split_prime(*sup)) {
            // The prime is set at 0.92 s, raised 0.06 s, after a gap of 0.17 s on a single letter
            // or 0.04 s otherwise. It becomes part of the base, so scripts go after it.
            MathBox prime = layout_text_run(ctx, split->prime, "math", 0.92f * s, ctx.math_colour);
            const float k = (b.single_letter ? 0.17f : 0.04f) * s;
            const float prime_width = prime.width;
            append_box(b, std::move(prime), b.width + k, -0.06f * s);
            b.width += k + prime_width;
            b.single_letter = false;
            rest = std::move(split->rest);
            sup = rest ? &*rest : nullptr;
            // With no subscript and nothing left of the superscript, the base with its prime is
            // the result.
            if (sub == nullptr && sup == nullptr) return b;
        }
    }

    const MathStyle script{script_size(style), style.base_size, false};
    std::optional<MathBox> sub_box;
    std::optional<MathBox> sup_box;
    if (sub != nullptr) sub_box = layout_math_node(ctx, *sub, script);
    if (sup != nullptr) sup_box = layout_math_node(ctx, *sup, script);

    float u = 0.0f;
    // The superscript's baseline u is at least 0.42 s up, no lower than 0.3 s under the base's
    // top, and high enough that its bottom clears the baseline by 0.25 s.
    if (sup_box) u = std::max({b.ascent - 0.3f * s, 0.42f * s, sup_box->descent + 0.25f * s});
    float d = 0.0f;
    if (sub_box) {
        // The subscript drops at least 0.18 s, clears the base's descent by 0.06 s, and keeps its
        // top no higher than 0.55 s.
        const float d0 = std::max({sub_box->ascent - 0.55f * s, b.descent + 0.06f * s, 0.18f * s});
        d = d0;
        if (sup_box) {
            const float d1 = std::max(d0, 0.25f * s);
            // The gap between the superscript's bottom and the subscript's top is kept at 0.12 s
            // or more. At s = 10 with u = 4.2, a sup descent of 1 and a sub ascent of 5, d1 = 2.5,
            // so the gap is 0.7 and d becomes 3.0.
            const float gap = (u - sup_box->descent) - (sub_box->ascent - d1);
            d = gap < 0.12f * s ? d1 + (0.12f * s - gap) : d1;
        }
    }

    // The superscript sits 0.06 s after a single letter and 0.02 s otherwise; the subscript always
    // sits 0.02 s after the base.
    const float j = (b.single_letter ? 0.06f : 0.02f) * s;
    const float base_width = b.width;
    float extent = 0.0f;
    if (sup_box) {
        extent = std::max(extent, j + sup_box->width);
        append_box(b, std::move(*sup_box), base_width + j, -u);
    }
    if (sub_box) {
        extent = std::max(extent, 0.02f * s + sub_box->width);
        append_box(b, std::move(*sub_box), base_width + 0.02f * s, d);
    }
    // The width adds only the wider script, since both start at the base's right edge, plus 0.04
    // s.
    b.width = base_width + extent + 0.04f * s;
    b.single_letter = false;
    return b;
}

MathBox layout_fraction(const MathContext& ctx, const MathNode& numerator, const MathNode& denominator, bool bar,
                        const MathStyle& style) {
    const float s = style.size;
    // Display fractions keep full size in their parts; otherwise the parts use script size.
    const MathStyle part{style.display ? s : script_size(style), style.base_size, false};
    MathBox n = layout_math_node(ctx, numerator, part);
    MathBox d = layout_math_node(ctx, denominator, part);
    const float h = 0.12f * s;
    const float w = std::max(n.width, d.width) + 2.0f * h;
    const float t = std::max(0.055f * s, 1.0f);
    // The bar is centred on a = 0.3 s above the baseline, and t is its thickness, at least 1.
    const float a = 0.3f * s;
    const float g = (style.display ? 0.16f : 0.1f) * s;

    MathBox box;
    const float n_x = (w - n.width) / 2.0f;
    // The numerator's bottom edge sits g above the bar's top.
    const float n_y = -(a + t / 2.0f + g + n.descent);
    const float d_x = (w - d.width) / 2.0f;
    // The denominator's top edge, d_y − d.ascent, sits g below the bar's bottom edge at −a + t/2.
    const float d_y = t / 2.0f - a + g + d.ascent;
    append_box(box, std::move(n), n_x, n_y);
    append_box(box, std::move(d), d_x, d_y);
    // The bar is inset h/2 from each side. With bar false, the parts keep the same positions.
    if (bar) box.items.emplace_back(MathRectItem{{h / 2.0f, -a - t / 2.0f}, {w - h / 2.0f, -a + t / 2.0f}});
    box.width = w;
    return box;
}

}  // namespace zv
