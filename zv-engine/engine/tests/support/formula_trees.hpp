// A formula tree written as its JSON text, so that a case reads like the
// model data it stands for: a text that does not read fails the test and
// gives an empty tree.
#pragma once

#include <zv/formula/formula_expr.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace zv_test {

inline zv::FormulaExpr tree(std::string_view text) {
    auto value = zv::parse_json(text);
    EXPECT_TRUE(value.has_value()) << text;
    if (!value) return zv::FormulaExpr();
    auto node = zv::formula_from_json(*value);
    EXPECT_TRUE(node.has_value()) << text << ": " << (node ? "" : node.error());
    return node ? std::move(*node) : zv::FormulaExpr();
}

}  // namespace zv_test
