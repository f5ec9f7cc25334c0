// check_math_node: which formula trees may be typeset, and the message of the
// first fault in the others.
#include <zv/descriptor/math_node.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::math_node_check_test {
namespace {

struct Case {
    const char* tree;     // JSON text
    const char* message;  // "" when the tree passes
};

TEST(CheckMathNode, AcceptsAndRefusesTrees) {
    const std::vector<Case> cases = {
        // Leaves: one text argument, further arguments ignored.
        {R"(["i", "x"])", ""},
        {R"(["i", "x", 5])", ""},
        {R"(["t", ""])", ""},
        {R"(["k", "v"])", ""},
        {R"(["i"])", "i: text"},
        {R"(["q"])", "unknown node q with 0 arguments"},
        {R"(["n", 1])", "n: text"},
        {R"(["o", null])", "o: text"},
        // Rows.
        {R"(["g", []])", ""},
        {R"(["g"])", "g: row"},
        {R"(["g", "x"])", "g: row"},
        {R"(["g", [["i", "x"], 3]])", "not a node: 3"},
        // Scripts.
        {R"(["^", ["i", "x"], ["n", "2"]])", ""},
        {R"(["^", ["i", "x"]])", "unknown node ^ with 1 arguments"},
        {R"(["_", ["i", "x"], ["n", "2"], ["n", "3"]])", "unknown node _ with 3 arguments"},
        {R"(["^_", ["i", "x"], ["n", "1"], ["n", "2"]])", ""},
        {R"(["^_", ["i", "x"], ["n", "1"]])", "unknown node ^_ with 2 arguments"},
        // Fractions: a third argument is not looked at.
        {R"(["f", ["n", "1"], ["n", "2"]])", ""},
        {R"(["f", ["n", "1"], ["n", "2"], {}])", ""},
        {R"(["f", ["n", "1"]])", "unknown node f with 1 arguments"},
        // Roots.
        {R"(["q", ["n", "2"]])", ""},
        {R"(["q", ["n", "2"], ["n", "3"]])", ""},
        {R"(["q", ["n", "2"], ["x"]])", "unknown node x with 0 arguments"},
        // Large operators: null limits are none.
        {R"(["L", "∑", null, null])", ""},
        {R"(["L", 1, null, null])", "L: text"},
        {R"(["L", "∑", ["i"], null])", "i: text"},
        {R"(["L", "∑", null])", "unknown node L with 2 arguments"},
        // Accents and delimited groups.
        {R"(["a", "hat", ["i", "y"]])", ""},
        {R"(["a", 2, ["i", "y"]])", "a: text"},
        {R"j(["d", "(", ")", ["i", "x"]])j", ""},
        {R"(["d", "(", 1, ["i", "x"]])", "d: text"},
        {R"j(["d", "(", ")", null])j", "not a node: null"},
        // Spaces: a finite JSON number.
        {R"(["s", 0.25])", ""},
        {R"(["s", -1])", ""},
        {R"(["s"])", "s: em"},
        {R"(["s", "1"])", "s: em"},
        {R"(["s", 1e400])", "s: em"},
        // Matrices: rows of cells, each cell a node; then two texts.
        {R"(["m", [[["n", "1"], ["n", "2"]], []], "{", "", "l"])", ""},
        {R"j(["m", [], "(", ")"])j", ""},
        {R"j(["m", ["x"], "(", ")"])j", "m: row"},
        {R"j(["m", [["n", "1"]], "(", ")"])j", "not a node: \"n\""},
        {R"j(["m", "x", "(", ")"])j", "m: rows"},
        {R"j(["m", [], 1, ")"])j", "m: text"},
        {R"(["m", [], "("])", "unknown node m with 2 arguments"},
        // Depth first: the first row's bad cell is met before the second row.
        {R"j(["m", [[["i"]], "x"], "(", ")"])j", "i: text"},
        // Not nodes at all.
        {R"(["x"])", "unknown node x with 0 arguments"},
        {R"(["xyz", 1, 2])", "unknown node xyz with 2 arguments"},
        {R"([])", "not a node: []"},
        {R"(5)", "not a node: 5"},
        {R"({})", "not a node: {}"},
        {R"([1, "i"])", "not a node: [1,\"i\"]"},
        // The innermost fault is named.
        {R"(["g", [["f", ["n", "1"], ["g", [["i", "a"], ["o"]]]]]])", "o: text"},
        {R"(["g", [["i", "a"], ["g", "b"], ["i"]]])", "g: row"},
    };
    for (const Case& c : cases) {
        auto tree = parse_json(c.tree);
        ASSERT_TRUE(tree.has_value()) << c.tree;
        const TextResult<void> checked = check_math_node(*tree);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(checked.has_value()) << c.tree << " gave " << checked.error();
        } else {
            ASSERT_FALSE(checked.has_value()) << c.tree;
            EXPECT_EQ(checked.error(), c.message) << c.tree;
        }
    }
}

}  // namespace
}  // namespace zv::math_node_check_test
