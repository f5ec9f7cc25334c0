// Equality, the exact comparison and the operators < and <=.
// Expected values are CPython 3.11's unless a case says the runtime
// deliberately differs (an Int against a Float compares as doubles; NaN
// fails against exact numbers).
#include "support/special_numbers.hpp"
#include "support/symbolic_values.hpp"
#include "support/value_builders.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/sym/expr.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace compare_test {

using namespace zv;
using namespace zv_test;

namespace {

// Builds a function value that returns its first argument. The NonNumbers table compares one such
// value with itself and expects unequal, so function equality is not decided by sharing a handle.
RuntimeValue identity_function() {
    return function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> { return args[0]; });
}

// A list whose only element is the list itself (plus the extra elements).
RuntimeValue self_containing_list(std::vector<RuntimeValue> extra = {}) {
    // The list starts empty so that its own handle can be pushed into it. The stored element
    // shares the cell, so the list reaches itself. Extras go after it: extra {1} gives the shape
    // [self, 1].
    RuntimeValue l = list({});
    l.list_cell().items.push_back(l);
    for (auto& x : extra) l.list_cell().items.push_back(std::move(x));
    return l;
}

// Breaks the cycle so the test leaves no leak for the sanitizer to report.
void break_cycle(const RuntimeValue& l) { l.list_cell().items.clear(); }

// One row of an equality table. The label is printed on failure, and equal is the expected answer
// in both argument orders.
struct EqualityCase {
    const char* label;
    RuntimeValue a;
    RuntimeValue b;
    bool equal;
};

// Equality is symmetric for every pair here, so each case is checked both ways.
void expect_equality_table(const std::vector<EqualityCase>& cases) {
    // Each row runs twice, the second time with the operands swapped, so a one-sided shortcut in
    // values_equal shows up as a failure labelled "(swapped)".
    for (const auto& c : cases) {
        EXPECT_EQ(values_equal(c.a, c.b), c.equal) << c.label;
        EXPECT_EQ(values_equal(c.b, c.a), c.equal) << c.label << " (swapped)";
    }
}

// An expected truth value or an expected failure.
struct Outcome {
    // Engaged means a truth value is expected. Empty means an error is expected, and both kind and
    // message must match exactly.
    std::optional<bool> value;
    ErrorKind kind = ErrorKind::Other;
    std::string message;
};
// For yes and no, kind and message are placeholders that expect_outcome never reads.
Outcome yes() { return {true, ErrorKind::Other, ""}; }
Outcome no() { return {false, ErrorKind::Other, ""}; }
Outcome fails(ErrorKind kind, std::string message) { return {std::nullopt, kind, std::move(message)}; }

// ASSERT_* here only returns from this helper, so a failed case does not stop the loop over the
// remaining cases in the calling test.
void expect_outcome(const Result<bool>& got, const Outcome& want, const std::string& label) {
    if (want.value) {
        ASSERT_TRUE(got.has_value()) << label << ": " << format_runtime_error(got.error());
        EXPECT_EQ(*got, *want.value) << label;
    } else {
        // The message, including *got, is streamed only when the assertion fails, which is when
        // got holds a value, so the dereference is reached only then.
        ASSERT_FALSE(got.has_value()) << label << " gave " << *got;
        EXPECT_EQ(got.error().kind, want.kind) << label;
        EXPECT_EQ(got.error().message, want.message) << label;
    }
}

}  // namespace

// Every pair holds the number one, or another numerically equal pair, in two different kinds.
// Exact kinds never round: the double 1/3 differs from Fraction(1, 3), and 2**64+1 differs from
// 2.0**64. Two Expr NaN leaves equal each other, while two float NaNs do not.
TEST(ValuesEqual, NumbersAcrossTheTower) {
    expect_equality_table({
        {"1 == 1.0", I(1), F(1.0), true},
        {"1 == True", I(1), B(true), true},
        {"1 == Fraction(1)", I(1), frac(1, 1), true},
        {"1.0 == True", F(1.0), B(true), true},
        {"1.0 == Fraction(1)", F(1.0), frac(1, 1), true},
        {"True == Fraction(1)", B(true), frac(1, 1), true},
        {"Expr 1 == 1", expr_number(1), I(1), true},
        {"Expr 1 == 1.0", expr_number(1), F(1.0), true},
        {"Expr 1 == True", expr_number(1), B(true), true},
        {"Expr 1 == Fraction(1)", expr_number(1), frac(1, 1), true},
        {"1+0j == 1", complex_value(1, 0), I(1), true},
        {"1+0j == 1.0", complex_value(1, 0), F(1.0), true},
        {"1+0j == True", complex_value(1, 0), B(true), true},
        {"1+0j == Fraction(1)", complex_value(1, 0), frac(1, 1), true},
        // A complex has no number node.
        {"1+0j != Expr 1", complex_value(1, 0), expr_number(1), false},
        {"0j == -0j", complex_value(0.0, -0.0), complex_value(0.0, 0.0), true},
        {"1+1j != 1", complex_value(1, 1), I(1), false},
        {"nan+0j != itself", complex_value(kNaN, 0), complex_value(kNaN, 0), false},
        {"2 != 3", I(2), I(3), false},
        {"False == 0", B(false), I(0), true},
        {"0.0 == -0.0", F(0.0), F(-0.0), true},
        {"nan != nan", F(kNaN), F(kNaN), false},
        {"inf == inf", F(kInf), F(kInf), true},
        {"Fraction(1, 2) == 0.5", frac(1, 2), F(0.5), true},
        {"Fraction(1, 3) != 1/3", frac(1, 3), F(1.0 / 3.0), false},
        {"Fraction(1, 2) != nan", frac(1, 2), F(kNaN), false},
        {"Fraction(2, 4) == Fraction(1, 2)", frac(2, 4), frac(1, 2), true},
        {"2**64 == 2.0**64", big("18446744073709551616"), F(18446744073709551616.0), true},
        {"2**64+1 != 2.0**64 (exact)", big("18446744073709551617"), F(18446744073709551616.0), false},
        {"2**64 == 2**64", big("18446744073709551616"), big("18446744073709551616"), true},
        {"2**64 != -2**64", big("18446744073709551616"), big("-18446744073709551616"), false},
        {"10**400 != inf", big(power(10, 400)), F(kInf), false},
        {"-10**400 != -inf", big(-power(10, 400)), F(-kInf), false},
        {"Expr nan == Expr nan", expr_leaf(ExprTag::NaN), expr_leaf(ExprTag::NaN), true},
        {"Expr x != Expr y", expr_symbol("x"), expr_symbol("y"), false},
        {"Expr x != 1", expr_symbol("x"), I(1), false},
        {"Expr 1 != nan", expr_number(1), F(kNaN), false},
        {"Expr 1 != '1'", expr_number(1), S("1"), false},
    });
}

// 2**53+1 is 9007199254740993, which has no double; it rounds to 9007199254740992.0, so the Float
// compares equal.
TEST(ValuesEqual, IntAgainstFloatComparesAsDoubles) {
    // Deliberately unlike CPython (which answers False): the Int is rounded
    // to a double first.
    EXPECT_TRUE(values_equal(I(9007199254740993), F(9007199254740992.0)));
    // Two Ints are compared exactly, so values one apart stay unequal even though both round to
    // the same double.
    EXPECT_FALSE(values_equal(I(9007199254740993), I(9007199254740992)));
}

TEST(ValuesEqual, NonNumbers) {
    // Passing this one handle on both sides checks that a shared text payload is equal to itself.
    // The "same bytes" row uses two separately built strings with non-ASCII text.
    RuntimeValue shared_text = S("abc");
    // The same f on both sides still compares unequal.
    RuntimeValue f = identity_function();
    expect_equality_table({
        {"None == None", none_value(), none_value(), true},
        {"None != 0", none_value(), I(0), false},
        {"None != False", none_value(), B(false), false},
        {"None != ''", none_value(), S(""), false},
        {"same text payload", shared_text, shared_text, true},
        {"same bytes", S("héllo"), S("héllo"), true},
        {"'a' != 'b'", S("a"), S("b"), false},
        {"'1' != 1", S("1"), I(1), false},
        {"function copies never equal", f, f, false},
        {"[1, 2] == [1.0, 2]", list({I(1), I(2)}), list({F(1.0), I(2)}), true},
        {"[1, 2] != [1, 2, 3]", list({I(1), I(2)}), list({I(1), I(2), I(3)}), false},
        {"[1, 2] != [2, 1]", list({I(1), I(2)}), list({I(2), I(1)}), false},
        {"[1, 2] != (1, 2)", list({I(1), I(2)}), tuple({I(1), I(2)}), false},
        {"(1, 'a') == (True, 'a')", tuple({I(1), S("a")}), tuple({B(true), S("a")}), true},
        {"nested", list({list({I(1), I(2)}), tuple({I(3)})}), list({list({F(1.0), I(2)}), tuple({F(3.0)})}), true},
        {"[nan] != [nan]", list({F(kNaN)}), list({F(kNaN)}), false},
        {"{1, 2} == {2, 1}", set({I(1), I(2)}), set({I(2), I(1)}), true},
        {"{1, 2} != {1, 3}", set({I(1), I(2)}), set({I(1), I(3)}), false},
        {"{1} != {1, 2}", set({I(1)}), set({I(1), I(2)}), false},
        {"{1} != [1]", set({I(1)}), list({I(1)}), false},
        {"dicts in other order", dict({{S("a"), I(1)}, {S("b"), I(2)}}), dict({{S("b"), I(2)}, {S("a"), I(1)}}), true},
        {"dict keys by value", dict({{I(1), S("x")}}), dict({{F(1.0), S("x")}}), true},
        {"dict values differ", dict({{S("a"), I(1)}}), dict({{S("a"), I(2)}}), false},
        {"dict sizes differ", dict({{S("a"), I(1)}}), dict({{S("a"), I(1)}, {S("b"), I(1)}}), false},
        {"dict != list", dict({}), list({}), false},
        {"[] != ()", list({}), tuple({}), false},
    });
}

// Precision is not part of equality: mpf 0.5 at 200 bits equals mpf 0.5 at default precision. An
// mpf never equals a str or a complex.
TEST(ValuesEqual, ArbitraryPrecisionFloats) {
    // In the last row the 128-bit mpf holds 2**64+1 exactly. The big integer, read at 64 bits,
    // becomes 2**64, so the two differ even though they name the same integer.
    expect_equality_table({
        {"mpf 0.5 == 0.5", mpf(0.5), F(0.5), true},
        {"mpf 0.5 == Fraction(1, 2)", mpf(0.5), frac(1, 2), true},
        {"mpf 3 == 3", mpf(3.0), I(3), true},
        {"mpf 3 != True", mpf(3.0), B(true), false},
        {"mpf 0.5 == mpf 0.5", mpf(0.5), mpf(0.5, 200), true},
        {"mpf nan != mpf nan", mpf(kNaN), mpf(kNaN), false},
        {"mpf != str", mpf(1.0), S("1"), false},
        {"mpf != complex", mpf(1.0), complex_value(1, 0), false},
        // A big integer is read at 64 bits first: 2**64 + 1 rounds to 2**64.
        {"mpf 2**64 == 2**64+1", mpf(18446744073709551616.0), big("18446744073709551617"), true},
        {"mpf 2**64+1 (exact at 128 bits) != 2**64+1",
         mpf_from_decimal("18446744073709551617", 128), big("18446744073709551617"), false},
    });
}

// The generator name, each coefficient and the degree all take part in equality. A constant
// polynomial equals neither the Int nor the Expr with the same value.
TEST(ValuesEqual, Polynomials) {
    expect_equality_table({
        {"same coefficients", poly({1, 2}, "x"), poly({1, 2}, "x"), true},
        {"other generator", poly({1, 2}, "x"), poly({1, 2}, "y"), false},
        {"other coefficient", poly({1, 2}, "x"), poly({1, 3}, "x"), false},
        {"other degree", poly({1, 2}, "x"), poly({1, 2, 1}, "x"), false},
        {"poly != its constant", poly({1}, "x"), I(1), false},
        {"poly != expr", poly({1}, "x"), expr_number(1), false},
    });
}

TEST(ValuesEqual, ContainersThatContainThemselves) {
    // A list that holds itself equals itself, like Python's l == l.
    RuntimeValue l = self_containing_list();
    // Comparing l with itself has to reach the same answer as Python without walking the cycle
    // forever.
    EXPECT_TRUE(values_equal(l, l));
    // Two distinct structures of the same endless shape: no difference can
    // be found, so they are equal (Python gives up with a RecursionError).
    RuntimeValue m = self_containing_list();
    EXPECT_TRUE(values_equal(l, m));
    // A difference beside the cycle is still found.
    RuntimeValue p = self_containing_list({I(1)});
    RuntimeValue q = self_containing_list({I(2)});
    // p is [self, 1] and q is [self, 2]. They differ at the second element, so the comparison
    // finds a difference instead of looping.
    EXPECT_FALSE(values_equal(p, q));
    EXPECT_TRUE(values_equal(p, p));
    // A dict that holds itself as a value.
    RuntimeValue d = dict({});
    // Storing a copy of d's handle as the value of key "self" makes the dict reach itself.
    d.dict_cell().items.emplace_back(S("self"), d);
    EXPECT_TRUE(values_equal(d, d));
    // The ordering meets the endless descent too and fails instead of
    // overflowing the stack.
    auto order = compare_values(p, q);
    ASSERT_FALSE(order.has_value());
    EXPECT_EQ(order.error().kind, ErrorKind::Other);
    EXPECT_EQ(order.error().message, "maximum recursion depth exceeded in comparison");
    // Unlike p against q, the same list on both sides gets an order, Equal, with no depth error.
    EXPECT_EQ(compare_values(l, l), Ordering::Equal);
    // Each cycle is cleared so the cells can be released. The dict uses dict_cell, so it is
    // cleared separately on the next line.
    for (const auto& v : {l, m, p, q}) break_cycle(v);
    d.dict_cell().items.clear();
}

// The two chains are built separately, so no shared inner value exists. At 5000 levels the
// comparison stops and answers unequal, while at 500 levels it compares to the bottom. Any depth
// limit therefore lies between those two.
TEST(ValuesEqual, VeryDeepNestingIsBounded) {
    // Two equal lists nested far beyond any real data: the answer is bounded
    // (unequal) rather than a stack overflow.
    RuntimeValue a = I(0);
    RuntimeValue b = I(0);
    for (int i = 0; i < 5000; ++i) {
        a = list({a});
        b = list({b});
    }
    EXPECT_FALSE(values_equal(a, b));
    // Shallow nesting is compared fully.
    RuntimeValue c = I(0);
    RuntimeValue d = I(0);
    for (int i = 0; i < 500; ++i) {
        c = list({c});
        d = list({d});
    }
    EXPECT_TRUE(values_equal(c, d));
    // Release iteratively so the destructors do not recurse 5000 deep either.
    for (RuntimeValue* v : {&a, &b}) {
        while (v->is(ValueKind::List) && !v->list_cell().items.empty()) {
            RuntimeValue inner = v->list_cell().items[0];
            *v = inner;
        }
    }
}

// Unlike VeryDeepNesting, one payload is shared on both sides here. The depths 999, 1000, 1001 and
// 5000 sit on both sides of 1000 and far past it, so every one must still answer equal.
TEST(ValuesEqual, DeepNestingEqualsItself) {
    // Past the depth limit the same payload on both sides is still equal,
    // whatever kind of container nests it and however deep.
    const auto wrap_list = [](RuntimeValue v) { return list({std::move(v)}); };
    const auto wrap_tuple = [](RuntimeValue v) { return tuple({std::move(v)}); };
    const auto wrap_set = [](RuntimeValue v) { return set({std::move(v)}); };
    const auto wrap_dict = [](RuntimeValue v) { return dict({{S("k"), std::move(v)}}); };
    // wrap is a plain function pointer. The captureless lambdas above convert to it, which lets
    // the four wrappers sit in one array.
    const struct {
        const char* label;
        RuntimeValue (*wrap)(RuntimeValue);
    } kinds[] = {{"list", wrap_list}, {"tuple", wrap_tuple}, {"set", wrap_set}, {"dict", wrap_dict}};
    for (const auto& kind : kinds) {
        for (const int depth : {999, 1000, 1001, 5000}) {
            SCOPED_TRACE(std::string(kind.label) + " " + std::to_string(depth));
            RuntimeValue v = I(0);
            // Wraps the Int 0 depth times, so depth 999 gives 999 containers of the chosen kind
            // around 0.
            for (int i = 0; i < depth; ++i) v = kind.wrap(std::move(v));
            EXPECT_TRUE(values_equal(v, v));
            // Two distinct outer containers around the same deep one.
            EXPECT_TRUE(values_equal(list({v}), list({v})));
            EXPECT_TRUE(values_equal(tuple({I(1), v}), tuple({I(1), v})));
            // The first elements, 1 and 2, differ, so the tuples are unequal no matter how the
            // shared deep part is judged.
            EXPECT_FALSE(values_equal(tuple({I(1), v}), tuple({I(2), v})));
        }
    }
    // The same deep set is a subset of itself.
    RuntimeValue s = I(0);
    // 2000 nested sets, each holding the previous one; a set must still be a subset of itself at
    // that depth.
    for (int i = 0; i < 2000; ++i) s = set({s});
    EXPECT_TRUE(is_subset(s, s));
}

// inner is also held outside a, so its cell outlives a. After the comparison, every cell the walk
// touched must show borrow state 0, including the nested set and dict.
TEST(ValuesEqual, LeavesBorrowFlagsFree) {
    RuntimeValue inner = list({I(1)});
    RuntimeValue a = list({inner, set({I(2)}), dict({{I(3), I(4)}})});
    RuntimeValue b = list({list({I(1)}), set({I(2)}), dict({{I(3), I(4)}})});
    EXPECT_TRUE(values_equal(a, b));
    EXPECT_EQ(a.list_cell().borrow.state, 0);
    EXPECT_EQ(inner.list_cell().borrow.state, 0);
    EXPECT_EQ(a.list_cell().items[1].list_cell().borrow.state, 0);
    EXPECT_EQ(a.list_cell().items[2].dict_cell().borrow.state, 0);
}

TEST(ExprEqual, Structure) {
    // Builds an Expr with the given tag, number, name and arguments. function keeps its default,
    // which the labels below call sin.
    auto node = [](ExprTag tag, std::vector<Ref<Expr>> args = {}, long n = 0, const char* name = "") {
        auto e = Ref<Expr>::make();
        e->tag = tag;
        e->number = n;
        e->name = name;
        e->args = std::move(args);
        return e;
    };
    auto x = node(ExprTag::Symbol, {}, 0, "x");
    auto one = node(ExprTag::Number, {}, 1);
    auto sum_a = node(ExprTag::Sum, {x, one});
    // sum_b is built from fresh x and 1 nodes, so a match with sum_a shows that equality is
    // structural, not by node identity.
    auto sum_b = node(ExprTag::Sum, {node(ExprTag::Symbol, {}, 0, "x"), node(ExprTag::Number, {}, 1)});
    auto product = node(ExprTag::Product, {x, one});
    auto power = node(ExprTag::Power, {x, node(ExprTag::Number, {}, 2)});
    auto power_b = node(ExprTag::Power, {node(ExprTag::Symbol, {}, 0, "x"), node(ExprTag::Number, {}, 2)});
    auto sin_x = node(ExprTag::Apply, {x});
    auto cos_x = node(ExprTag::Apply, {x});
    // Only cos_x changes the function id, so sin_x and cos_x share tag and arguments but differ in
    // the applied function.
    cos_x->function = FunctionId::Cos;
    struct Case {
        const char* label;
        Ref<Expr> a;
        Ref<Expr> b;
        bool equal;
    };
    const Case cases[] = {
        {"sum, distinct payloads", sum_a, sum_b, true},
        {"sum vs product", sum_a, product, false},
        {"sum vs shorter sum", sum_a, node(ExprTag::Sum, {x}), false},
        {"power", power, power_b, true},
        {"power exponent differs", power, node(ExprTag::Power, {x, node(ExprTag::Number, {}, 3)}), false},
        {"sin x vs cos x", sin_x, cos_x, false},
        {"sin x vs sin x", sin_x, node(ExprTag::Apply, {x}), true},
        {"pi vs pi", node(ExprTag::Pi), node(ExprTag::Pi), true},
        {"pi vs e", node(ExprTag::Pi), node(ExprTag::EulerE), false},
        {"zoo vs zoo", node(ExprTag::ComplexInfinity), node(ExprTag::ComplexInfinity), true},
        {"number 1 vs 2", one, node(ExprTag::Number, {}, 2), false},
        {"symbol x vs y", x, node(ExprTag::Symbol, {}, 0, "y"), false},
    };
    // expr_equal takes the nodes by reference, so each Ref is dereferenced, and every case is also
    // checked with the arguments swapped.
    for (const auto& c : cases) {
        EXPECT_EQ(expr_equal(*c.a, *c.b), c.equal) << c.label;
        EXPECT_EQ(expr_equal(*c.b, *c.a), c.equal) << c.label << " (swapped)";
    }
}

// Elements are matched by equality, so 2.0 is found among {2, 3, 1}. The empty set is a subset of
// any set, including another empty one.
TEST(IsSubset, ElementsByEquality) {
    EXPECT_TRUE(is_subset(set({}), set({})));
    EXPECT_TRUE(is_subset(set({}), set({I(1)})));
    EXPECT_TRUE(is_subset(set({I(1), F(2.0)}), set({I(2), I(3), I(1)})));
    EXPECT_FALSE(is_subset(set({I(1), I(4)}), set({I(2), I(3), I(1)})));
    // NaN never equals itself, so {nan} is not a subset of {nan}.
    EXPECT_FALSE(is_subset(set({F(kNaN)}), set({F(kNaN)})));
}

// A case with fails set expects one fixed Type error. Otherwise order must match exactly, and
// nullopt there means the comparison ran but found no order, as with NaN. The double nearest 1/3
// lies just below it, so Fraction(1, 3) is greater. The double 2.3333333333333335 lies just above
// 7/3, so Fraction(7, 3) is less.
TEST(CompareExact, Table) {
    struct Case {
        const char* label;
        RuntimeValue a;
        RuntimeValue b;
        std::optional<Ordering> order;  // nullopt: no order
        bool fails = false;
    };
    const std::vector<Case> cases = {
        {"2**64+1 > 2.0**64", big("18446744073709551617"), F(18446744073709551616.0), Ordering::Greater},
        {"2.0**64 < 2**64+1", F(18446744073709551616.0), big("18446744073709551617"), Ordering::Less},
        {"Fraction(1, 3) > 1/3", frac(1, 3), F(1.0 / 3.0), Ordering::Greater},
        {"Fraction(7, 3) < 2.3333333333333335", frac(7, 3), F(2.3333333333333335), Ordering::Less},
        {"Fraction(1, 2) == 0.5", frac(1, 2), F(0.5), Ordering::Equal},
        {"True < Fraction(3, 2)", B(true), frac(3, 2), Ordering::Less},
        {"-2**70 < -1", big("-1180591620717411303424"), I(-1), Ordering::Less},
        {"2**70 < inf", big("1180591620717411303424"), F(kInf), Ordering::Less},
        {"-inf < -2**70", F(-kInf), big("-1180591620717411303424"), Ordering::Less},
        // An infinity decides before the other side is read.
        {"'a' vs inf", S("a"), F(kInf), Ordering::Less},
        {"inf vs nan", F(kInf), F(kNaN), Ordering::Greater},
        {"nan vs Fraction", F(kNaN), frac(1, 2), std::nullopt},
        {"Fraction vs nan", frac(1, 2), F(kNaN), std::nullopt},
        {"Fraction vs 'a'", frac(1, 2), S("a"), std::nullopt, true},
        {"'a' vs Fraction", S("a"), frac(1, 2), std::nullopt, true},
        // b is read also when a is a NaN.
        {"nan vs None", F(kNaN), none_value(), std::nullopt, true},
        {"complex vs Fraction", complex_value(1, 0), frac(1, 1), std::nullopt, true},
    };
    for (const auto& c : cases) {
        // The result has three states: an error, a value holding nullopt, or a value holding an
        // Ordering. The two branches below check them apart.
        auto got = compare_exact(c.a, c.b);
        if (c.fails) {
            ASSERT_FALSE(got.has_value()) << c.label;
            EXPECT_EQ(got.error(), (RuntimeError{ErrorKind::Type, "unsupported operand for <"})) << c.label;
        } else {
            ASSERT_TRUE(got.has_value()) << c.label << ": " << format_runtime_error(got.error());
            EXPECT_EQ(*got, c.order) << c.label;
        }
    }
}

// value_lt and value_le are both run on every row. Most rows share an outcome, but a few, such as
// set against list or mpf against str, give different errors or answers for the two operators.
TEST(OrderingOperators, LessThanAndLessOrEqual) {
    struct Case {
        const char* label;
        RuntimeValue a;
        RuntimeValue b;
        Outcome lt;
        Outcome le;
    };
    // 2**53+1 against 2.0**53: as doubles both are 2**53, so < is false and <= is true in both
    // orders.
    const RuntimeValue two_53_plus_1 = I(9007199254740993);
    const RuntimeValue two_53_float = F(9007199254740992.0);
    const std::vector<Case> cases = {
        {"1 vs 2.5", I(1), F(2.5), yes(), yes()},
        {"2.5 vs 1", F(2.5), I(1), no(), no()},
        {"2 vs 2.0", I(2), F(2.0), no(), yes()},
        {"True vs 2", B(true), I(2), yes(), yes()},
        {"1 vs True", I(1), B(true), no(), yes()},
        // Two Ints compare exactly, although both round to the same double.
        {"2**63-2 vs 2**63-1", I(9223372036854775806), I(9223372036854775807), yes(), yes()},
        // Deliberately unlike CPython: an Int against a Float compares as doubles.
        {"2**53+1 vs 2.0**53", two_53_plus_1, two_53_float, no(), yes()},
        {"2.0**53 vs 2**53+1", two_53_float, two_53_plus_1, no(), yes()},
        // A BigInt against a Float is exact.
        {"2.0**64 vs 2**64+1", F(18446744073709551616.0), big("18446744073709551617"), yes(), yes()},
        {"2**70 vs inf", big("1180591620717411303424"), F(kInf), yes(), yes()},
        {"2 vs nan", I(2), F(kNaN), no(), no()},
        {"nan vs nan", F(kNaN), F(kNaN), no(), no()},
        {"Fraction(1, 2) vs nan", frac(1, 2), F(kNaN), fails(ErrorKind::Unsupported, "nan"),
         fails(ErrorKind::Unsupported, "nan")},
        {"Fraction(1, 2) vs 0.75", frac(1, 2), F(0.75), yes(), yes()},
        {"Fraction(1, 2) vs 'a'", frac(1, 2), S("a"), fails(ErrorKind::Type, "unsupported operand for <"),
         fails(ErrorKind::Type, "unsupported operand for <")},
        {"1 vs 'a'", I(1), S("a"), fails(ErrorKind::Type, "'<' not supported"),
         fails(ErrorKind::Type, "'<' not supported")},
        {"None vs None", none_value(), none_value(), fails(ErrorKind::Type, "'<' not supported"),
         fails(ErrorKind::Type, "'<' not supported")},
        {"1j vs 1", complex_value(0, 1), I(1), fails(ErrorKind::Type, "'<' not supported"),
         fails(ErrorKind::Type, "'<' not supported")},
        {"{} vs {}", dict({}), dict({}), fails(ErrorKind::Type, "'<' not supported"),
         fails(ErrorKind::Type, "'<' not supported")},
        {"'a' vs 'b'", S("a"), S("b"), yes(), yes()},
        {"'Z' vs 'a'", S("Z"), S("a"), yes(), yes()},
        {"'z' vs 'é' (code points)", S("z"), S("é"), yes(), yes()},
        {"U+FFFF vs U+1F600", S("\uffff"), S("\U0001F600"), yes(), yes()},
        {"'ab' vs 'a'", S("ab"), S("a"), no(), no()},
        {"'a' vs 'a'", S("a"), S("a"), no(), yes()},
        {"[1, 2] vs [1, 3]", list({I(1), I(2)}), list({I(1), I(3)}), yes(), yes()},
        {"[1, 2] vs [1.0, 2]", list({I(1), I(2)}), list({F(1.0), I(2)}), no(), yes()},
        {"(1,) vs (1, 2)", tuple({I(1)}), tuple({I(1), I(2)}), yes(), yes()},
        {"(1, 'b') vs (1, 'a')", tuple({I(1), S("b")}), tuple({I(1), S("a")}), no(), no()},
        {"[1] vs (1,)", list({I(1)}), tuple({I(1)}), fails(ErrorKind::Type, "'<' not supported"),
         fails(ErrorKind::Type, "'<' not supported")},
        {"[nan] vs [1]", list({F(kNaN)}), list({I(1)}), fails(ErrorKind::Unsupported, "nan"),
         fails(ErrorKind::Unsupported, "nan")},
        {"{1} vs {1, 2}", set({I(1)}), set({I(1), I(2)}), yes(), yes()},
        {"{1} vs {1}", set({I(1)}), set({I(1)}), no(), yes()},
        {"{1, 2} vs {1}", set({I(1), I(2)}), set({I(1)}), no(), no()},
        {"{1} vs [1, 2]", set({I(1)}), list({I(1), I(2)}), fails(ErrorKind::Type, "unsupported operand for <"),
         fails(ErrorKind::Type, "unsupported operand for <=")},
        {"1 vs {1}", I(1), set({I(1)}), fails(ErrorKind::Type, "unsupported operand for <"),
         fails(ErrorKind::Type, "unsupported operand for <=")},
        // An Mpf: < reads both as mpf and answers false without an order;
        // <= compares plain numbers as doubles and sends the rest on.
        {"mpf 1.5 vs 2", mpf(1.5), I(2), yes(), yes()},
        {"mpf 2 vs Fraction(5, 2)", mpf(2.0), frac(5, 2), yes(), yes()},
        {"mpf nan vs 1", mpf(kNaN), I(1), no(), no()},
        {"mpf 1 vs 'a'", mpf(1.0), S("a"), no(), fails(ErrorKind::Unsupported, "nan or not a number")},
        {"mpf 1 vs mpf nan", mpf(1.0), mpf(kNaN), no(), no()},
        {"2**64+1 vs mpf 2**64", big("18446744073709551617"), mpf(18446744073709551616.0), no(), yes()},
    };
    // Each operator gets its own label suffix, so a failure shows whether < or <= went wrong.
    for (const auto& c : cases) {
        expect_outcome(value_lt(c.a, c.b), c.lt, std::string(c.label) + " <");
        expect_outcome(value_le(c.a, c.b), c.le, std::string(c.label) + " <=");
    }
}

// Each value_lt or value_le call adds exactly one to the work counter, whether it succeeds, fails
// with a Type error or walks into lists. The count is taken afresh for each pair.
TEST(OrderingOperators, EachCallCountsOneWorkStep) {
    const RuntimeValue pairs[][2] = {
        {I(1), I(2)},
        {F(1.0), I(2)},
        {set({I(1)}), set({I(1), I(2)})},
        {S("a"), I(1)},  // fails, still one step
        {list({I(1), I(2)}), list({I(1), I(3)})},
    };
    for (const auto& pair : pairs) {
        // The counter is read before the pair, so the check depends only on the two calls that
        // follow.
        const std::uint64_t before = work_counter();
        (void)value_lt(pair[0], pair[1]);
        EXPECT_EQ(work_counter(), before + 1);
        (void)value_le(pair[0], pair[1]);
        EXPECT_EQ(work_counter(), before + 2);
    }
    // Equality and the three-way comparison run free.
    const std::uint64_t before = work_counter();
    // The lists differ in kind at 2.0 against 2 yet are equal. The walk through them and the
    // three-way comparison must leave the counter unchanged.
    EXPECT_TRUE(values_equal(list({I(1), F(2.0)}), list({I(1), I(2)})));
    EXPECT_TRUE(compare_values(I(1), I(2)).has_value());
    EXPECT_EQ(work_counter(), before);
}

TEST(OrderingOperators, WorkLimitStopsBeforeTheOperandsAreRead) {
    // The limit is set relative to the current counter, so the test does not depend on how much
    // work earlier tests counted.
    const std::uint64_t c0 = work_counter();
    (void)take_work_limit_hit();
    // With a limit of c0+1, the first call's step reaches c0+1 and is allowed. The next step would
    // pass the limit.
    set_work_limit(c0 + 1);
    EXPECT_EQ(value_lt(I(1), I(2)), true);
    // A set against a list would be a Type error; the step fails first.
    auto second = value_le(set({I(1)}), list({}));
    // The limit is lifted before any ASSERT, since a failed ASSERT would return early and leave
    // the low limit in force for later tests.
    set_work_limit(std::numeric_limits<std::uint64_t>::max());
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), (RuntimeError{ErrorKind::Unsupported, "work limit"}));
    EXPECT_TRUE(take_work_limit_hit());
    // The refused step is still counted: two calls leave the counter at c0+2.
    EXPECT_EQ(work_counter(), c0 + 2);
}

}  // namespace compare_test
