// Laying out formula trees written as JSON text with the fake metrics, and
// reading the placed items back.
#pragma once

#include "support/fake_text_layout.hpp"

#include <zv/json/json.hpp>
#include <zv/typeset/math_layout.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv_test {

// Parses the JSON text into a MathNode. A text that does not parse records a non-fatal failure
// showing the text, and a default MathNode is returned so the test can go on.
inline zv::MathNode math_tree(std::string_view json) {
    auto tree = zv::parse_json(json);
    EXPECT_TRUE(tree.has_value()) << json;
    return tree ? *tree : zv::MathNode();
}

// Lays the tree out with the fake metrics context, so every position depends only on those fixed
// metrics, the tree and the style.
inline zv::MathBox lay_out(std::string_view json, zv::MathStyle style) {
    return zv::layout_math_node(fake_math_context(), math_tree(json), style);
}

// The two styles differ only in their last field, which is true for the display style and false
// for the inline one.
inline constexpr zv::MathStyle display20{20.0f, 20.0f, true};
inline constexpr zv::MathStyle inline20{20.0f, 20.0f, false};

// The placed text items of a box, in painting order.
struct PlacedText {
    std::string text;
    std::string family;
    float size = 0;
    // x and y are copied from the text item's top_left, so they give the corner of the text, not
    // its baseline.
    float x = 0;
    float y = 0;
};

// Walks box.items in order and keeps only the MathTextItem alternatives. It copies text, family
// and size through the item's text pointer and takes the position from top_left; every other item
// kind is skipped.
inline std::vector<PlacedText> placed_texts(const zv::MathBox& box) {
    std::vector<PlacedText> out;
    for (const zv::MathItem& item : box.items) {
        if (const auto* t = std::get_if<zv::MathTextItem>(&item))
            out.push_back({t->text->text, t->text->family, t->text->size, t->top_left.x, t->top_left.y});
    }
    return out;
}

// Copies every item holding the variant alternative Item, in painting order; a box with none gives
// an empty vector.
template <class Item>
std::vector<Item> items_of(const zv::MathBox& box) {
    std::vector<Item> out;
    for (const zv::MathItem& item : box.items)
        if (const auto* i = std::get_if<Item>(&item)) out.push_back(*i);
    return out;
}

// The x at which each text item starts, in order.
inline std::vector<float> text_xs(const zv::MathBox& box) {
    std::vector<float> xs;
    for (const PlacedText& t : placed_texts(box)) xs.push_back(t.x);
    return xs;
}

// One absolute tolerance for every coordinate compared by the two checks below.
inline constexpr float tolerance = 1e-3f;

inline void expect_floats(const std::vector<float>& actual, const std::vector<float>& expected,
                          const std::string& what) {
    // ASSERT_EQ returns from this helper only, not from the calling test, so on a size mismatch
    // the loop never indexes past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " #" << i;
}

inline void expect_point(zv::MathPoint p, float x, float y, const std::string& what) {
    // The coordinates are checked separately so that a failure shows which one is off.
    EXPECT_NEAR(p.x, x, tolerance) << what;
    EXPECT_NEAR(p.y, y, tolerance) << what;
}

}  // namespace zv_test
