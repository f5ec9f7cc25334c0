/*
 * Tests reading formula trees from JSON. formula_from_json maps one-key node objects (n, k, q, c,
 * s, +, *, ^, and f with a) to FormulaExpr and reports one fixed text per failure.
 * formula_list_from_json and formula_list_from_values read arrays of nodes. Expected trees are
 * built with small constructors rather than through the reader and compared with FormulaExpr's ==.
 * Failures print in the PrintTo prefix form. Further tests cover exact function names, deep copies
 * and deep nesting.
 */
#include "support/json_texts.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "zv/formula/formula_expr.hpp"
#include "zv/json/json.hpp"
#include "zv/num/number_text.hpp"

namespace zv::formula_tree_test {

using zv_test::json;

// Readable failure output: a small prefix form of the tree.
void PrintTo(const FormulaExpr& e, std::ostream* os) {
    // A visitor over the node variant that recurses through PrintTo for children, so a tree prints
    // as nested parentheses, with symbols as 'name and numbers through float_repr.
    struct Printer {
        std::ostream* os;
        // Shared by sums, products and calls: the head, then each item after a space, all inside
        // one pair of parentheses; an empty sum prints as (+).
        void list(const char* head, const std::vector<FormulaExpr>& items) const {
            *os << "(" << head;
            for (const FormulaExpr& item : items) {
                *os << " ";
                PrintTo(item, os);
            }
            *os << ")";
        }
        void operator()(const FormulaExpr::Number& n) const { *os << float_repr(n.value); }
        void operator()(const FormulaExpr::Quotient& q) const {
            *os << "(q " << float_repr(q.numerator) << " " << float_repr(q.denominator) << ")";
        }
        void operator()(const FormulaExpr::Complex& c) const {
            *os << "(c " << float_repr(c.re) << " " << float_repr(c.im) << ")";
        }
        void operator()(const FormulaExpr::Symbol& s) const { *os << "'" << s.name; }
        void operator()(const FormulaExpr::Sum& s) const { list("+", s.operands); }
        void operator()(const FormulaExpr::Product& p) const { list("*", p.factors); }
        void operator()(const FormulaExpr::Power& p) const {
            *os << "(^ ";
            PrintTo(*p.base, os);
            *os << " ";
            PrintTo(*p.exponent, os);
            *os << ")";
        }
        // The [-1] suffix marks the lower LambertW branch in failure output.
        void operator()(const FormulaExpr::Call& c) const {
            std::string head(formula_function_name(c.function));
            if (c.function == FormulaFunction::LambertWLower) head += "[-1]";
            list(head.c_str(), c.args);
        }
    };
    // std::visit picks the operator() for the node's active alternative.
    std::visit(Printer{os}, e.node);
}

namespace {

// These build expected trees straight from the node structs, independent of the reader under test.
FormulaExpr num(double x) { return formula_number(x); }
FormulaExpr sym(std::string name) { return formula_symbol(std::move(name)); }
FormulaExpr quot(double a, double b) { return FormulaExpr{FormulaExpr::Quotient{a, b}}; }
FormulaExpr cplx(double re, double im) { return FormulaExpr{FormulaExpr::Complex{re, im}}; }
FormulaExpr sum(std::vector<FormulaExpr> xs) { return FormulaExpr{FormulaExpr::Sum{std::move(xs)}}; }
FormulaExpr prod(std::vector<FormulaExpr> xs) { return FormulaExpr{FormulaExpr::Product{std::move(xs)}}; }
FormulaExpr call(FormulaFunction f, std::vector<FormulaExpr> args) {
    return FormulaExpr{FormulaExpr::Call{f, std::move(args)}};
}

struct ReadCase {
    std::string json;
    FormulaExpr expected;
};

TEST(FormulaFromJson, ReadsEveryNodeKind) {
    // When several node keys are present, n wins over s, and s is taken when k or q has the wrong
    // JSON type. q and c read a non-number as 0 for a numerator or part and as 1 for a
    // denominator, read an infinite pair as 0 over 1, and ignore extra entries. A ^ with three
    // entries uses the last two. A LambertW branch of 0 keeps the principal function, -1 selects
    // LambertWLower, and the branch node stays in args either way.
    const ReadCase cases[] = {
        {R"({"n": 2.5})", num(2.5)},
        {R"({"n": -0})", num(-0.0)},
        {R"({"n": 1e-400})", num(0.0)},  // finite: it reads as zero
        {R"({"k": "pi"})", num(3.141592653589793)},
        {R"({"k": "e"})", num(2.718281828459045)},
        {R"({"k": 3, "s": "x"})", sym("x")},  // a "k" that is not a string is passed over
        {R"({"q": [1, 3]})", quot(1, 3)},
        {R"({"q": [1, "3"]})", quot(1, 1)},
        {R"({"q": ["a", 2]})", quot(0, 2)},
        {R"({"q": [1e999, -1e999]})", quot(0, 1)},
        {R"({"q": [1, 2, 3]})", quot(1, 2)},
        {R"({"q": 5, "s": "x"})", sym("x")},  // a "q" that is not an array is passed over
        {R"({"c": [0, 1]})", cplx(0, 1)},
        {R"({"c": [true, 2.5, 7]})", cplx(0, 2.5)},
        {R"({"s": "theta_1"})", sym("theta_1")},
        {R"({"s": "x", "n": 3})", num(3)},  // "n" is tried first
        {R"({"+": []})", sum({})},
        {R"({"+": [{"n": 1}, {"s": "x"}]})", sum({num(1), sym("x")})},
        {R"({"*": [{"s": "a"}, {"+": [{"s": "b"}, {"n": -1}]}]})", prod({sym("a"), sum({sym("b"), num(-1)})})},
        {R"({"^": [{"s": "x"}, {"n": 2}]})", formula_power(sym("x"), num(2))},
        {R"({"^": [{"n": 9}, {"s": "x"}, {"q": [1, 2]}]})", formula_power(sym("x"), quot(1, 2))},
        {R"({"f": "sin", "a": [{"s": "x"}]})", call(FormulaFunction::Sin, {sym("x")})},
        {R"({"f": "Abs", "a": [{"n": -2}], "n2": 0})", call(FormulaFunction::Abs, {num(-2)})},
        {R"({"f": "log1p", "a": [{"s": "x"}, {"n": 5}]})", call(FormulaFunction::Log1p, {sym("x"), num(5)})},
        {R"({"f": "LambertW", "a": [{"s": "x"}]})", call(FormulaFunction::LambertW, {sym("x")})},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})", call(FormulaFunction::LambertW, {sym("x"), num(0)})},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})",
         call(FormulaFunction::LambertWLower, {sym("x"), num(-1)})},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1.0, "s": "ignored"}]})",
         call(FormulaFunction::LambertWLower, {sym("x"), num(-1)})},
        {R"({"n": 1, "n": 2})", num(2)},  // a repeated key counts by its last occurrence
    };
    for (const ReadCase& c : cases) {
        const auto read = formula_from_json(json(c.json));
        ASSERT_TRUE(read.has_value()) << c.json << " -> " << read.error();
        EXPECT_EQ(*read, c.expected) << c.json;
    }
}

TEST(FormulaFromJson, KnowsEveryFunctionByItsExactName) {
    // The fourteen plain function names; LambertW and its branch handling are covered in
    // ReadsEveryNodeKind.
    const std::pair<const char*, FormulaFunction> names[] = {
        {"sin", FormulaFunction::Sin},     {"cos", FormulaFunction::Cos},     {"tan", FormulaFunction::Tan},
        {"asin", FormulaFunction::Asin},   {"acos", FormulaFunction::Acos},   {"atan", FormulaFunction::Atan},
        {"exp", FormulaFunction::Exp},     {"expm1", FormulaFunction::Expm1}, {"log", FormulaFunction::Log},
        {"log1p", FormulaFunction::Log1p}, {"Abs", FormulaFunction::Abs},     {"sinh", FormulaFunction::Sinh},
        {"cosh", FormulaFunction::Cosh},   {"tanh", FormulaFunction::Tanh},
    };
    for (const auto& [name, function] : names) {
        // Each name is read inside a call with the argument 1, and formula_function_name must
        // spell it back, so both directions are checked.
        const auto read = formula_from_json(json(std::string(R"({"f": ")") + name + R"(", "a": [{"n": 1}]})"));
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(*read, call(function, {num(1)})) << name;
        EXPECT_EQ(formula_function_name(function), name);
    }
    // Lookup is by exact, case-sensitive spelling: other capitalisations, aliases, the lowercase
    // lambertw and the empty string all give no function.
    for (const char* other : {"abs", "ABS", "Sin", "sqrt", "ln", "lambertw", ""})
        EXPECT_FALSE(formula_function_from_name(other).has_value()) << other;
}

struct FailCase {
    std::string json;
    std::string message;
};

TEST(FormulaFromJson, ReportsEachFailureText) {
    // The order of checks is pinned. A node must be an object first. A known key with a bad value
    // fails on that key, even beside a valid s. The f name is checked before a, and a non-string
    // name gives the message with an empty name. LambertW branch numbers appear in plain decimal:
    // -3.0 as -3, 1e-7 as 0.0000001, and 1e20 written out in full.
    const FailCase cases[] = {
        {R"("x")", "an expression node must be an object"},
        {R"(3)", "an expression node must be an object"},
        {R"(null)", "an expression node must be an object"},
        {R"([{"n": 1}])", "an expression node must be an object"},
        {R"({"n": "2"})", "bad number"},
        {R"({"n": null})", "bad number"},
        {R"({"n": 1e999})", "bad number"},
        {R"({"n": -1e999, "s": "x"})", "bad number"},
        {R"({"k": "tau"})", "unknown constant tau"},
        {R"({"k": "PI"})", "unknown constant PI"},
        {R"({"k": 3})", "unknown expression node"},
        {R"({"q": [1]})", "bad quotient"},
        {R"({"q": []})", "bad quotient"},
        {R"({"c": 5})", "bad complex"},
        {R"({"c": {"re": 1}})", "bad complex"},
        {R"({"c": [1]})", "bad complex"},
        {R"({"s": 1})", "bad symbol"},
        {R"({"s": null})", "bad symbol"},
        {R"({"+": {}})", "bad list"},
        {R"({"*": "x"})", "bad list"},
        {R"({"^": {"n": 2}})", "bad list"},
        {R"({"^": [{"n": 2}]})", "bad power"},
        {R"({"^": []})", "bad power"},
        {R"({"^": ["x"]})", "an expression node must be an object"},  // children are read before counting
        {R"({})", "unknown expression node"},
        {R"({"z": 1, "N": 2})", "unknown expression node"},
        {R"({"f": "sin"})", "unknown expression node"},
        {R"({"a": [{"n": 1}]})", "unknown expression node"},
        {R"({"f": "sqrt", "a": [{"n": 1}]})", "unsupported function sqrt"},
        {R"({"f": "abs", "a": [{"n": 1}]})", "unsupported function abs"},
        {R"({"f": "sqrt", "a": "x"})", "unsupported function sqrt"},  // the name is checked first
        {R"({"f": 3, "a": [{"n": 1}]})", "unsupported function "},
        {R"({"f": "sin", "a": {"n": 1}})", "bad list"},
        {R"({"f": "sin", "a": []})", "sin needs an argument"},
        {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": {"n": 1}})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}, {"n": 0}]})", "bad LambertW arguments"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"s": "k"}]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": "0"}]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, -1]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e999}]})", "bad LambertW branch"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1}]})", "unsupported LambertW branch 1"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -3.0}]})", "unsupported LambertW branch -3"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1.25e1}]})", "unsupported LambertW branch -12.5"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e-7}]})", "unsupported LambertW branch 0.0000001"},
        {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e20}]})",
         "unsupported LambertW branch 100000000000000000000"},
        // The branch is checked before the arguments are read.
        {R"({"f": "LambertW", "a": ["oops", {"n": 2}]})", "unsupported LambertW branch 2"},
        {R"({"f": "LambertW", "a": ["oops", {"n": -1}]})", "an expression node must be an object"},
        // Errors inside children pass up unchanged; the first one decides.
        {R"({"+": [{"n": 1}, {"*": [{"s": "x"}, "oops"]}]})", "an expression node must be an object"},
        {R"({"+": [{"n": "a"}, {"s": 1}]})", "bad number"},
        {R"({"f": "exp", "a": [{"^": [{"k": "g"}, {"n": 2}]}]})", "unknown constant g"},
    };
    // Every row must fail with exactly this text, so a reworded message also fails the test.
    for (const FailCase& c : cases) {
        const auto read = formula_from_json(json(c.json));
        ASSERT_FALSE(read.has_value()) << c.json;
        EXPECT_EQ(read.error(), c.message) << c.json;
    }
}

// formula_list_from_json demands an array, so an object or null gives bad list.
// formula_list_from_values stops at the first bad item, so the second item's bad symbol wins over
// the third's bad number. An empty span reads as an empty list.
TEST(FormulaLists, ReadArraysInOrderAndStopAtTheFirstFailure) {
    const auto read = formula_list_from_json(json(R"([{"n": 1}, {"s": "y"}])"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (std::vector<FormulaExpr>{num(1), sym("y")}));
    EXPECT_EQ(formula_list_from_json(json(R"({"n": 1})")).error(), "bad list");
    EXPECT_EQ(formula_list_from_json(json("null")).error(), "bad list");

    const JsonValue values = json(R"([{"n": 1}, {"s": 2}, {"n": "x"}])");
    EXPECT_EQ(formula_list_from_values(values.items()).error(), "bad symbol");
    EXPECT_TRUE(formula_list_from_values({}).value().empty());
}

// Copying duplicates the children, and assigning a new tree to the copy leaves the original's
// exponent at 2.
TEST(FormulaExprValue, CopiesAreDeepAndIndependent) {
    const auto read = formula_from_json(json(R"({"^": [{"+": [{"s": "x"}, {"n": 1}]}, {"n": 2}]})"));
    ASSERT_TRUE(read.has_value());
    FormulaExpr copy = *read;
    EXPECT_EQ(copy, *read);
    const auto& original_power = std::get<FormulaExpr::Power>(read->node);
    const auto& copied_power = std::get<FormulaExpr::Power>(copy.node);
    // Distinct addresses show the base was copied, not shared.
    EXPECT_NE(&*original_power.base, &*copied_power.base);
    copy = formula_power(sym("x"), num(3));
    EXPECT_NE(copy, *read);
    EXPECT_EQ(std::get<FormulaExpr::Power>(read->node).exponent.get(), num(2));
    // A default node is the number 0.
    EXPECT_EQ(FormulaExpr(), num(0));
}

// Sixty Sum levels, each an object plus its operand array, nest 120 JSON levels.
TEST(FormulaFromJson, DeepTreesWithinTheJsonDepthLimitRead) {
    std::string text;
    const int depth = 60;  // two JSON levels per node
    // The opening and closing runs must match in count for the text to stay valid JSON.
    for (int i = 0; i < depth; ++i) text += R"({"+": [)";
    text += R"({"s": "x"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    const auto read = formula_from_json(json(text));
    ASSERT_TRUE(read.has_value());
    const FormulaExpr* node = &*read;
    int levels = 0;
    // Descends while the node is a Sum, and each level must hold its single operand.
    while (const auto* s = std::get_if<FormulaExpr::Sum>(&node->node)) {
        ASSERT_EQ(s->operands.size(), 1u);
        node = &s->operands[0];
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(*node, sym("x"));
}

}  // namespace
}  // namespace zv
