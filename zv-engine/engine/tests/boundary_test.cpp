// Values at the procedure boundary: typed inputs to runtime values and
// output values to JSON, checked through the written JSON text.
#include "support/exact_numbers.hpp"
#include "support/special_numbers.hpp"

#include <zv/py/boundary.hpp>
#include <zv/native/procedure_arg.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/sym/operators.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zv::boundary_test {
namespace {

using zv_test::kInf;
using zv_test::kNaN;
using zv_test::power;
using zv_test::q;

// Every check goes through the written text, which catches number formatting as well as structure.
std::string json_text(const RuntimeValue& v) { return write_json(value_to_json(v)); }

// Stands in for the payload of a kind that has no JSON form.
struct OpaquePayload final : Payload {};

// Wraps one variant alternative in a ProcedureArg so each test can build inputs inline.
ProcedureArg arg(decltype(ProcedureArg::data) data) { return ProcedureArg{std::move(data)}; }

// ---------------------------------------------------------------------------

TEST(ValueFromArg, ScalarVariants) {
    // A Number argument becomes a Float even when it is whole, and writes as "2.0" rather than
    // "2".
    const RuntimeValue number = value_from_arg(arg(ProcedureArg::Number{2.0}));
    ASSERT_EQ(number.kind(), ValueKind::Float);
    EXPECT_EQ(number.as_float(), 2.0);
    // The smallest int64 arrives as an Int without change and writes all 19 digits with its sign.
    const RuntimeValue integer = value_from_arg(arg(ProcedureArg::Integer{std::numeric_limits<std::int64_t>::min()}));
    ASSERT_EQ(integer.kind(), ValueKind::Int);
    EXPECT_EQ(integer.as_int(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(json_text(integer), "-9223372036854775808");
    const RuntimeValue text = value_from_arg(arg(ProcedureArg::Text{"caf\u00e9"}));
    ASSERT_EQ(text.kind(), ValueKind::Str);
    EXPECT_EQ(text.as_str(), "caf\u00e9");
    const RuntimeValue empty_text = value_from_arg(arg(ProcedureArg::Text{""}));
    ASSERT_EQ(empty_text.kind(), ValueKind::Str);
    EXPECT_EQ(empty_text.as_str(), "");
    const RuntimeValue flag = value_from_arg(arg(ProcedureArg::Boolean{true}));
    ASSERT_EQ(flag.kind(), ValueKind::Bool);
    EXPECT_TRUE(flag.as_bool());
}

// Each element of a vector becomes a Float item of a new List.
TEST(ValueFromArg, VectorsAndMatricesHoldFreshFloatLists) {
    const ProcedureArg vector = arg(ProcedureArg::Vector{{1.0, -2.5, 3.0}});
    const RuntimeValue first = value_from_arg(vector);
    ASSERT_EQ(first.kind(), ValueKind::List);
    ASSERT_EQ(first.list_cell().items.size(), 3u);
    for (const RuntimeValue& item : first.list_cell().items) EXPECT_EQ(item.kind(), ValueKind::Float);
    EXPECT_EQ(json_text(first), "[1.0,-2.5,3.0]");
    // Every call builds its own cell, unshared and unborrowed.
    const RuntimeValue second = value_from_arg(vector);
    EXPECT_NE(first.payload(), second.payload());
    EXPECT_EQ(first.payload()->refs, 1u);
    EXPECT_EQ(first.list_cell().borrow.state, 0);

    // Matrix rows become nested lists, and an empty row stays as "[]".
    const RuntimeValue matrix = value_from_arg(arg(ProcedureArg::Matrix{{{1.0, 2.0}, {}, {3.5}}}));
    ASSERT_EQ(matrix.kind(), ValueKind::List);
    ASSERT_EQ(matrix.list_cell().items.size(), 3u);
    EXPECT_EQ(matrix.list_cell().items[0].kind(), ValueKind::List);
    EXPECT_EQ(json_text(matrix), "[[1.0,2.0],[],[3.5]]");

    EXPECT_EQ(json_text(value_from_arg(arg(ProcedureArg::Vector{}))), "[]");
    EXPECT_EQ(json_text(value_from_arg(arg(ProcedureArg::Matrix{}))), "[]");
}

// An edge without a weight becomes a pair of names; an edge with a weight becomes a triple ending
// in a Float.
TEST(ValueFromArg, EdgesBecomeTuplesOfNamesAndOptionalWeight) {
    const RuntimeValue edges = value_from_arg(
        arg(ProcedureArg::Edges{{GraphEdge{"A", "B", std::nullopt}, GraphEdge{"B", "C", 4.0}}}));
    ASSERT_EQ(edges.kind(), ValueKind::List);
    const auto& items = edges.list_cell().items;
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(items[0].kind(), ValueKind::Tuple);
    ASSERT_EQ(items[0].tuple_cell().items.size(), 2u);
    ASSERT_EQ(items[1].tuple_cell().items.size(), 3u);
    EXPECT_EQ(items[1].tuple_cell().items[2].kind(), ValueKind::Float);
    EXPECT_EQ(json_text(edges), "[[\"A\",\"B\"],[\"B\",\"C\",4.0]]");
    EXPECT_EQ(json_text(value_from_arg(arg(ProcedureArg::Edges{}))), "[]");
}

// ---------------------------------------------------------------------------

TEST(ValueToJson, FloatNumberText) {
    // Whole values get ".0" and negative zero writes as "0.0". Fixed notation runs up to 1e15, and
    // exponents start at 1e16. Small values stay fixed down to 0.00001, and 1e-6 switches to
    // "1e-6" with no zero padding. NaN and both infinities become null.
    const std::vector<std::pair<double, const char*>> cases = {
        {0.1, "0.1"},
        {2.0, "2.0"},
        {100.0, "100.0"},
        {-0.0, "0.0"},
        {0.00001, "0.00001"},
        {1e-6, "1e-6"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {-1.5e-7, "-1.5e-7"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {kNaN, "null"},
        {kInf, "null"},
        {-kInf, "null"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(json_text(float_value(x)), text) << x;
}

TEST(ValueToJson, ScalarKinds) {
    // 10^4300 - 1 has 4300 digits and is the largest magnitude written; 10^4300 has 4301 digits
    // and becomes null.
    BigInteger limit_digits = power(10, 4300) - 1;  // 4300 nines
    const std::vector<std::pair<RuntimeValue, std::string>> cases = {
        {none_value(), "null"},
        {bool_value(true), "true"},
        {bool_value(false), "false"},
        {int_value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {int_value(std::numeric_limits<std::int64_t>::max()), "9223372036854775807"},
        {int_value_from_bigint(BigInteger("-9223372036854775809")), "-9223372036854775809"},
        {int_value_from_bigint(limit_digits), std::string(4300, '9')},
        {int_value_from_bigint(-limit_digits), "-" + std::string(4300, '9')},
        {int_value_from_bigint(power(10, 4300)), "null"},
        {fraction_value(q(1, 3)), "0.3333333333333333"},
        {fraction_value(q(3, 1)), "3.0"},
        {fraction_value(rational_from_parts(power(10, 400), BigInteger(3))), "null"},
        {complex_value(1.0, -2.5), "{\"re\":1.0,\"im\":-2.5}"},
        {complex_value(-0.0, kNaN), "{\"re\":0.0,\"im\":null}"},
        {complex_value(kInf, 0.0), "{\"re\":null,\"im\":0.0}"},
        {str_value("a\"b"), "\"a\\\"b\""},
        {function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return none_value(); }), "null"},
        {RuntimeValue::adopt_payload(ValueKind::Pattern, new OpaquePayload), "null"},
        {RuntimeValue::adopt_payload(ValueKind::Match, new OpaquePayload), "null"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(json_text(value), text);

    // An Mpf holding 1/3 is written with the same double-precision text as the fraction 1/3 above.
    auto* mpf = new MpFloat(200);
    mpfr_set_ui(mpf->value, 1, MPFR_RNDN);
    mpfr_div_ui(mpf->value, mpf->value, 3, MPFR_RNDN);
    EXPECT_EQ(json_text(RuntimeValue::adopt_payload(ValueKind::Mpf, mpf)), "0.3333333333333333");
}

TEST(ValueToJson, ContainersInOrder) {
    // A set keeps its insertion order (3, 1, 2) instead of being sorted, and a tuple becomes an
    // array.
    EXPECT_EQ(json_text(set_value({int_value(3), int_value(1), int_value(2)})), "[3,1,2]");
    EXPECT_EQ(json_text(tuple_value({int_value(1), str_value("x")})), "[1,\"x\"]");
    EXPECT_EQ(json_text(list_value({float_value(kNaN), list_value({float_value(-kInf)})})), "[null,[null]]");
    // The same list twice, side by side, is not a cycle.
    const RuntimeValue inner = list_value({int_value(1)});
    // Cycle checks follow only the current path of containers, so a list that appears twice beside
    // itself is written out in full both times.
    EXPECT_EQ(json_text(list_value({inner, inner})), "[[1],[1]]");
    EXPECT_EQ(json_text(dict_value({})), "{}");
}

TEST(ValueToJson, DictKeysByStrFormLaterValueKeepsFirstPlace) {
    const RuntimeValue d = dict_value({
        {int_value(1), str_value("a")},
        {int_value(2), float_value(kInf)},
        {str_value("1"), str_value("c")},
    });
    // Keys are written in their str form, so int 1 and "1" collide: the later value "c" wins, but
    // the key keeps its first place. The infinite value writes as null.
    EXPECT_EQ(json_text(d), "{\"1\":\"c\",\"2\":null}");

    const RuntimeValue keys = dict_value({
        {fraction_value(q(1, 2)), int_value(1)},
        {fraction_value(q(3, 1)), int_value(2)},
        {float_value(2.5), int_value(3)},
        {bool_value(true), int_value(4)},
        {none_value(), int_value(5)},
        {tuple_value({int_value(1), int_value(2)}), int_value(6)},
        {str_value("s"), int_value(7)},
    });
    // The key forms show Python-style str text: "1/2" for a fraction, "3" for a whole fraction,
    // "True", "None" and "(1, 2)".
    EXPECT_EQ(json_text(keys), "{\"1/2\":1,\"3\":2,\"2.5\":3,\"True\":4,\"None\":5,\"(1, 2)\":6,\"s\":7}");
}

TEST(ValueToJson, ExpressionsWithoutSymbolsBecomeNumbers) {
    auto pi = Ref<Expr>::make();
    pi->tag = ExprTag::Pi;
    // An expression with no symbols is evaluated and written as a number; pi gives its double
    // value.
    EXPECT_EQ(json_text(expr_value(pi)), "3.141592653589793");
    auto x = Ref<Expr>::make();
    x->tag = ExprTag::Symbol;
    x->name = "x";
    // An expression holding the symbol x cannot be evaluated, so it is written as a string.
    EXPECT_TRUE(value_to_json(expr_value(x)).is_string());
}

// A container that holds itself converts to null where it is met again; the
// conversion must end and leave every borrow released.
TEST(ValueToJson, SelfContainingContainersEnd) {
    // Pushing the list into its own items makes it contain itself; the dict's "self" entry and the
    // outer list below make two more cycles.
    const RuntimeValue list = list_value({int_value(1)});
    list.list_cell().items.push_back(list);
    const RuntimeValue dict = dict_value({{str_value("self"), none_value()}, {str_value("n"), int_value(2)}});
    dict.dict_cell().items[0].second = dict;
    const RuntimeValue outer = list_value({dict});
    dict.dict_cell().items.push_back({str_value("outer"), outer});

    // Only the repeat met on the current path becomes null, so what is nulled depends on where the
    // walk starts, as the three outputs show.
    EXPECT_EQ(json_text(list), "[1,null]");
    EXPECT_EQ(json_text(dict), "{\"self\":null,\"n\":2,\"outer\":[null]}");
    EXPECT_EQ(json_text(outer), "[{\"self\":null,\"n\":2,\"outer\":null}]");
    // A borrow state of 0 after each walk means every borrow taken during the walk was released,
    // even on the paths that hit a cycle.
    EXPECT_EQ(list.list_cell().borrow.state, 0);
    EXPECT_EQ(dict.dict_cell().borrow.state, 0);

    // Break the cycles so that the cells are freed.
    list.list_cell().items.clear();
    dict.dict_cell().items.clear();
}

TEST(ValueToJson, NestingBeyondTheDepthLimitBecomesNull) {
    // Exactly kJsonOutputMaxDepth lists around 7 are written in full.
    RuntimeValue nested = int_value(7);
    for (std::size_t i = 0; i < kJsonOutputMaxDepth; ++i) nested = list_value({nested});
    EXPECT_EQ(json_text(nested), std::string(kJsonOutputMaxDepth, '[') + "7" + std::string(kJsonOutputMaxDepth, ']'));
    const RuntimeValue deeper = list_value({nested});
    // One extra level does not null the whole value: only the innermost list [7], past the limit,
    // becomes null.
    EXPECT_EQ(json_text(deeper),
              std::string(kJsonOutputMaxDepth, '[') + "null" + std::string(kJsonOutputMaxDepth, ']'));
}

}  // namespace
}  // namespace zv
