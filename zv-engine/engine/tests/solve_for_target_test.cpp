/*
 * Tests solve_for_target, which takes a relation from a loaded model pack, the name of a target
 * symbol and a map of known SI values, and returns either a value with an error bound or a
 * TargetFailure whose variant tells why no single value came out. Relations are written as JSON
 * text from small formula builders, loaded with load_model_pack together with kinds_json, and the
 * failures are turned into sentences by target_failure_message, which reads each symbol's kind,
 * description and sign. The residual of a complete set of values, its acceptance rule, the sign
 * checks and the four-digit value formatting that the messages use are tested at the end.
 */
#include "support/special_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "zv/solve/solve_maps.hpp"
#include "zv/formula/symbol_values.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/solve/relation_residual.hpp"
#include "zv/solve/solve_for_target.hpp"
#include "zv/solve/symbol_sign.hpp"
#include "zv/solve/target_failure_messages.hpp"

namespace zv::solve_for_target_test {
namespace {

using zv_test::kInf;
using zv_test::kNaN;

// The unit of each kind is what the messages print after a value; the unit "1" of number is left
// out, as the Lambert W message shows.
constexpr const char* kinds_json = R"json({
    "number": {"unit": "1", "dim": []},
    "length": {"unit": "m", "dim": ["0", "1"]},
    "path_length": {"unit": "m", "dim": ["0", "1"]},
    "area": {"unit": "m^2", "dim": ["0", "2"]}
})json";

// Formula pieces, written as model data writes them.
const std::string a = R"({"s": "a"})";
// Nodes are "s" for a symbol, "n" for a number, "+", "*" and "^" over an argument list, and "f"
// with "a" for a function call.
const std::string b = R"({"s": "b"})";
const std::string x = R"({"s": "x"})";
const std::string y = R"({"s": "y"})";
// The text is spliced in raw, so it must already be a valid JSON number such as "1e12".
std::string num(const std::string& n) { return R"({"n": )" + n + "}"; }
// Negation is a product with -1, so residual terms such as a - b are written as a sum of a and
// this product.
std::string neg(const std::string& e) { return R"({"*": [{"n": -1}, )" + e + "]}"; }
std::string sum(const std::string& l, const std::string& r) { return R"({"+": [)" + l + ", " + r + "]}"; }
std::string mul(const std::string& l, const std::string& r) { return R"({"*": [)" + l + ", " + r + "]}"; }
std::string pow(const std::string& l, const std::string& r) { return R"({"^": [)" + l + ", " + r + "]}"; }
std::string call(const std::string& f, const std::string& arg) { return R"({"f": ")" + f + R"(", "a": [)" + arg + "]}"; }
// A square root is a power of 0.5, so the root of a negative number gives a complex value rather
// than a failed evaluation.
std::string sqrt(const std::string& e) { return pow(e, num("0.5")); }

// A relation over the numbers x, a, b and the target y, a path length (unit
// m, no description) with the given sign. `forms` is the JSON array of y's
// form objects.
std::string target_relation(const std::string& sign, const std::string& forms, const std::string& residual = "[]",
                            const std::string& bounded = "[]") {
    // The residual terms sum to zero when the relation holds, and residual_bounded adds terms that
    // only set the scale the residual is measured against; both default to empty, so y then has no
    // residual to check.
    return R"({"key": "t", "name": "Target fixture", "dimensions_consistent": true,
      "symbols": {"x": {"kind": "number"}, "a": {"kind": "number"}, "b": {"kind": "number"},
                  "y": {"kind": "path_length", "sign": ")" +
           sign + R"("}},
      "order": ["x", "a", "b", "y"],
      "forms": {"y": )" +
           forms + R"(},
      "residual_terms": )" +
           residual + R"(, "residual_bounded": )" + bounded + "}";
}

// Forms of y: one object per formula, no alternative and no variants.
std::string plain_forms(const std::vector<std::string>& formulas) {
    // An empty list gives "[]", which is the target without any form.
    std::string out = "[";
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        if (i > 0) out += ", ";
        out += R"({"form": )" + formulas[i] + R"(, "terms": [], "bounded_terms": []})";
    }
    return out + "]";
}

// A = s^2 with a form for each root of s; A must be positive.
std::string square_relation(const std::string& side_sign) {
    // The two forms of s come in the order +sqrt(A), -sqrt(A); SeveralValues keeps that order,
    // giving {2, -2} for A = 4.
    const std::string A = R"({"s": "A"})";
    const std::string s = R"({"s": "s"})";
    // A always carries the sign "positive", so a negative A fails the sign check whatever the
    // side's sign is.
    return R"({"key": "square", "name": "Square", "dimensions_consistent": true,
      "symbols": {"A": {"kind": "area", "sign": "positive", "desc": "area of the square"},
                  "s": {"kind": "length", "sign": ")" +
           side_sign + R"(", "desc": "side"}},
      "order": ["A", "s"],
      "forms": {"s": )" +
           plain_forms({sqrt(A), neg(sqrt(A))}) + R"(, "A": )" + plain_forms({pow(s, num("2"))}) + R"(},
      "residual_terms": [)" +
           A + ", " + neg(pow(s, num("2"))) + R"(], "residual_bounded": []})";
}

// y e^y = x, with a form on each real branch of Lambert W.
std::string lambert_relation() {
    // The second argument -1 selects the lower real branch; for x between -1/e and 0 both branches
    // are real, and for x = 1 only the principal one is.
    const std::string lower = R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})";
    return R"({"key": "lambert", "name": "Product log", "dimensions_consistent": true,
      "symbols": {"x": {"kind": "number"}, "y": {"kind": "number", "desc": "product log"}},
      "order": ["x", "y"],
      "forms": {"y": )" +
           plain_forms({call("LambertW", x), lower}) + R"(, "x": )" + plain_forms({mul(y, call("exp", y))}) + R"(},
      "residual_terms": [)" +
           mul(y, call("exp", y)) + ", " + neg(x) + R"(], "residual_bounded": []})";
}

// relation() returns a reference into pack, so it is valid only while the fixture lives; every
// pack built here holds one relation.
struct Fixture {
    ModelPack pack;
    const Relation& relation() const { return pack.relations.front(); }
};

// The relation is wrapped in a pack with kinds_json; a load error fails the test, shows the error
// with the full text, and leaves an empty pack.
Fixture load(const std::string& relation) {
    const std::string text = std::string(R"({"kinds": )") + kinds_json + R"(, "relations": [)" + relation + "]}";
    auto pack = load_model_pack(text);
    EXPECT_TRUE(pack.has_value()) << (pack ? "" : pack.error()) << "\n" << text;
    return Fixture{pack ? std::move(*pack) : ModelPack{}};
}

// Each pair is stored through insert_si_value, so the numbers are read as SI values in the kind's
// unit.
ValueMap values_of(std::initializer_list<std::pair<const char*, double>> items) {
    ValueMap map;
    for (const auto& [name, value] : items) insert_si_value(map, name, value);
    return map;
}

// When texts holds an entry for a symbol, the message quotes that text in place of the formatted
// SI value.
std::string message_of(const Fixture& fixture, const TargetFailure& failure, const InputTextMap& texts = {}) {
    return target_failure_message(fixture.relation().symbols, fixture.pack.kinds, failure, texts);
}

// ---------------------------------------------------------------------------
// Every failure, with the sentence a person reads for it.

TEST(SolveForTarget, EachFailureAndItsMessage) {
    // Appended to the messages of the cases where the inputs conflict with the formula: a sign the
    // result breaks, no real value, or a magnitude of the wrong sign.
    const std::string closing = " These inputs cannot all hold at once: check each value and its unit.";
    // The residual y - a + b, matching the form y = a - b.
    const std::string difference = R"([{"s": "y"}, {"*": [{"n": -1}, {"s": "a"}]}, {"s": "b"}])";
    struct Case {
        const char* name;
        std::string relation;
        std::string target;
        ValueMap values;
        // The expected index of the failure's reason in the TargetFailure variant.
        std::size_t variant;
        std::string message;
    };
    // For a = 1 and b = 0.9999999999999999 the difference is one unit in the last place, about
    // 1.1e-16, and its bound is larger than it, so it becomes 0, which a positive target rejects.
    // 10^-200 * 10^-200 underflows to an exact zero, and a positive target reports it as 1e-400.
    // log1p(1 - 1) is zero, but the cancellation leaves no certain digit.
    const Case cases[] = {
        {"a known value below its sign", square_relation("any"), "s", values_of({{"A", -0.01}}), 0,
         "area of the square (A) must be greater than zero, but it was given as -0.01 m^2. Check this input."},
        {"the only candidate breaks the target's sign",
         target_relation("positive", plain_forms({sum(a, neg(b))}), difference), "y",
         values_of({{"a", 1}, {"b", 3}}), 1,
         "with these inputs, path length (y) would come out as -2 m, which is impossible: it must be greater than "
         "zero." + closing},
        {"a result without one certain digit is zero, impossible for a positive target",
         target_relation("positive", plain_forms({sum(a, neg(b))}), difference), "y",
         values_of({{"a", 1}, {"b", 0.9999999999999999}}), 1,
         "with these inputs, path length (y) would come out as 0 m, which is impossible: it must be greater than "
         "zero." + closing},
        {"the square root of a negative value", target_relation("any", plain_forms({sqrt(a)})), "y",
         values_of({{"a", -4}}), 2,
         "with these inputs, no real value of path length (y) satisfies the formula (it would need, for example, "
         "the square root or logarithm of a negative number, or a division by zero)." + closing},
        {"a target without forms", target_relation("any", "[]"), "y", values_of({{"a", 4}}), 2,
         "with these inputs, no real value of path length (y) satisfies the formula (it would need, for example, "
         "the square root or logarithm of a negative number, or a division by zero)." + closing},
        {"two roots", square_relation("any"), "s", values_of({{"A", 4}}), 3,
         "these inputs allow 2 values of side (s): 2 m, -2 m. The formula alone cannot choose between them; use a "
         "capability or a condition that tells them apart."},
        {"two branches of Lambert W, shown without the unit 1", lambert_relation(), "y", values_of({{"x", -0.2}}), 3,
         "these inputs allow 2 values of product log (y): -0.2592, -2.543. The formula alone cannot choose between "
         "them; use a capability or a condition that tells them apart."},
        {"beyond the largest double", target_relation("nonnegative", plain_forms({pow(num("10"), x)})), "y",
         values_of({{"x", 400}}), 4,
         "with these inputs, path length (y) comes out at about 1e400 m, larger than the largest number this "
         "program can represent (about 1e308)."},
        {"a subnormal result", target_relation("any", plain_forms({pow(num("10"), neg(x))})), "y",
         values_of({{"x", 310}}), 4,
         "with these inputs, path length (y) comes out at about 1e-310 m, smaller than the smallest number this "
         "program can represent (about 1e-308): it is effectively zero."},
        {"an exact zero of a positive target far below the double range",
         target_relation("positive", plain_forms({mul(pow(num("10"), neg(x)), pow(num("10"), neg(x)))})), "y",
         values_of({{"x", 200}}), 4,
         "with these inputs, path length (y) comes out at about 1e-400 m, smaller than the smallest number this "
         "program can represent (about 1e-308): it is effectively zero."},
        {"log1p of a difference that cancels", target_relation("any", plain_forms({call("log1p", sum(a, neg(b)))})),
         "y", values_of({{"a", 1}, {"b", 1}}), 5,
         "with these inputs path length (y) cannot be computed reliably: nearly equal quantities cancel in the "
         "formula and no digit of the result survives in double precision. Check each value and its unit."},
        {"beyond the double range with the wrong sign",
         target_relation("nonnegative", plain_forms({neg(pow(num("10"), x))})), "y", values_of({{"x", 400}}), 6,
         "with these inputs, path length (y) would come out at about -1e400 m, which is impossible: it must be zero "
         "or more." + closing},
    };
    // Each case loads its own relation and solves for its target with its own values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture fixture = load(c.relation);
        const auto result = solve_for_target(fixture.relation(), c.target, c.values);
        // The message operand is only evaluated when the assertion fails, that is when a value was
        // found.
        ASSERT_FALSE(result.has_value()) << result->value;
        EXPECT_EQ(result.error().reason.index(), c.variant);
        // message_of is called with no input texts, so the messages quote the SI values as
        // formatted by the solver.
        EXPECT_EQ(message_of(fixture, result.error()), c.message);
    }
}

// Checks the values carried by the failure variants and the outcome code each variant maps to.
TEST(SolveForTarget, FailureValuesAndOutcomes) {
    const Fixture square = load(square_relation("any"));
    const auto several = solve_for_target(square.relation(), "s", values_of({{"A", 4}}));
    ASSERT_FALSE(several.has_value());
    // std::get throws if the reason holds another variant, which would fail the test as well.
    const auto& values = std::get<TargetFailure::SeveralValues>(several.error().reason);
    EXPECT_EQ(values.target, "s");
    EXPECT_EQ(values.values, (std::vector<double>{2.0, -2.0}));  // in form order
    EXPECT_EQ(target_failure_outcome(several.error()), "AMBIGUOUS");
    EXPECT_EQ(target_failure_symbol(several.error()), "s");

    const Fixture lambert = load(lambert_relation());
    // For x = -0.2 both branches of Lambert W are real, so two values come back, principal branch
    // first.
    const auto branches = solve_for_target(lambert.relation(), "y", values_of({{"x", -0.2}}));
    ASSERT_FALSE(branches.has_value());
    const auto& roots = std::get<TargetFailure::SeveralValues>(branches.error().reason).values;
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_DOUBLE_EQ(roots[0], -0.25917110181907377);
    EXPECT_DOUBLE_EQ(roots[1], -2.5426413577735265);

    const Fixture overflow = load(target_relation("nonnegative", plain_forms({neg(pow(num("10"), x))})));
    const auto impossible = solve_for_target(overflow.relation(), "y", values_of({{"x", 400}}));
    ASSERT_FALSE(impossible.has_value());
    // -(10^400) overflows, but its sign and base-10 size survive in the failure, which the message
    // prints as "about -1e400".
    const auto& magnitude = std::get<TargetFailure::ImpossibleMagnitude>(impossible.error().reason);
    EXPECT_EQ(magnitude.sign, -1.0);
    EXPECT_DOUBLE_EQ(magnitude.log10_magnitude, 400.0);
    // A magnitude of the wrong sign is a fault in the inputs, while a plain overflow or a
    // cancellation is reported as out of scope.
    EXPECT_EQ(target_failure_outcome(impossible.error()), "INVALID_INPUT");

    // These failures are built directly to check the mapping from variant to outcome code and to
    // symbol.
    const TargetFailure out_of_range{TargetFailure::OutOfRange{400, "y"}};
    const TargetFailure cancellation{TargetFailure::Cancellation{"y"}};
    const TargetFailure sign{TargetFailure::SignViolated{-1, "A"}};
    EXPECT_EQ(target_failure_outcome(out_of_range), "OUT_OF_SCOPE");
    EXPECT_EQ(target_failure_outcome(cancellation), "OUT_OF_SCOPE");
    EXPECT_EQ(target_failure_outcome(sign), "INVALID_INPUT");
    EXPECT_EQ(target_failure_symbol(sign), "A");
}

// The target "nothing" is not a symbol of the relation; the sign check still fails first, on A
// rather than s, because A comes first in the relation's order.
TEST(SolveForTarget, SignViolationQuotesTheTextTheInputWasGivenAs) {
    const Fixture fixture = load(square_relation("positive"));
    // The first symbol in model order that breaks its sign is named, before
    // any form is tried.
    const auto result = solve_for_target(fixture.relation(), "nothing", values_of({{"A", -0.01}, {"s", -1}}));
    ASSERT_FALSE(result.has_value());
    const auto& violated = std::get<TargetFailure::SignViolated>(result.error().reason);
    EXPECT_EQ(violated.symbol, "A");
    EXPECT_EQ(violated.value, -0.01);
    InputTextMap texts;
    // The text is stored under A, so the message quotes "-100 cm^2" rather than the SI value -0.01
    // m^2.
    insert_text_value(texts, "A", "-100 cm^2");
    EXPECT_EQ(message_of(fixture, result.error(), texts),
              "area of the square (A) must be greater than zero, but it was given as -100 cm^2. Check this input.");
    // Zero is allowed for "nonnegative" and NaN breaks no sign.
    EXPECT_FALSE(violates_sign(0.0, "nonnegative"));
    // Negative zero compares equal to zero, so it is not greater than zero.
    EXPECT_TRUE(violates_sign(-0.0, "positive"));
    EXPECT_FALSE(violates_sign(kNaN, "positive"));
    EXPECT_FALSE(violates_sign(-5.0, "negative"));  // an unknown word behaves like "any"
    EXPECT_EQ(sign_requirement_words("positive"), "greater than zero");
    EXPECT_EQ(sign_requirement_words("nonnegative"), "zero or more");
    // Words for the rule a sign sets, as spliced into the messages above.
    EXPECT_EQ(sign_requirement_words("any"), "valid");
}

// ---------------------------------------------------------------------------
// Values that are found

TEST(SolveForTarget, ValuesFromFormsAlternativesAndVariants) {
    // Abs(a) has no intermediate that overflows, so it is the form that still works for a = 1e200
    // or -1e200.
    const std::string absolute = R"({"f": "Abs", "a": [{"s": "a"}]})";
    const std::string sqrt_of_square = sqrt(pow(a, num("2")));  // overflows for a = 1e200
    // The residual y - |a|.
    const std::string by_abs = "[" + y + ", " + neg(absolute) + "]";
    // 1 - cos x and 2 sin^2(x/2) are equal, but the first cancels for small x: for x = 1e-5 both
    // are near x^2/2 = 5e-11, and the first keeps only a few digits of it.
    const std::string one_minus_cos = sum(num("1"), neg(call("cos", x)));
    const std::string half_angle = mul(num("2"), pow(call("sin", mul(num("0.5"), x)), num("2")));
    // The residual y - 1 + cos x.
    const std::string cos_residual = "[" + y + ", " + num("-1") + ", " + call("cos", x) + "]";
    struct Case {
        const char* name;
        std::string relation;
        std::string target;
        ValueMap values;
        double value;
    };
    // The two half-angle cases swap form and variant and expect the same value, so the choice goes
    // by relative error and not by position. In the variant case with a = -1e200 the first variant
    // overflows like the form, so the Abs variant after it gives the value.
    const Case cases[] = {
        {"the positive root alone for a positive side", square_relation("positive"), "s", values_of({{"A", 4}}), 2.0},
        {"the principal branch where the lower one has no value", lambert_relation(), "y", values_of({{"x", 1}}),
         0.5671432904097838},
        {"the alternative where the form overflows",
         target_relation("any",
                         R"([{"form": )" + sqrt_of_square + R"(, "alt": )" + absolute +
                             R"(, "terms": [], "bounded_terms": []}])",
                         by_abs),
         "y", values_of({{"a", 1e200}}), 1e200},
        {"the first finite variant where the form overflows and there is no alternative",
         target_relation("any",
                         R"([{"form": )" + sqrt_of_square + R"(, "variants": [)" + sqrt_of_square + ", " + absolute +
                             R"(], "terms": [], "bounded_terms": []}])",
                         by_abs),
         "y", values_of({{"a", -1e200}}), 1e200},
        {"the variant with the smaller relative error",
         target_relation("any",
                         R"([{"form": )" + one_minus_cos + R"(, "variants": [)" + half_angle +
                             R"(], "terms": [], "bounded_terms": []}])",
                         cos_residual),
         "y", values_of({{"x", 1e-5}}), 4.9999999999583335e-11},
        {"the main form when it is the more accurate one",
         target_relation("any",
                         R"([{"form": )" + half_angle + R"(, "variants": [)" + one_minus_cos +
                             R"(], "terms": [], "bounded_terms": []}])",
                         cos_residual),
         "y", values_of({{"x", 1e-5}}), 4.9999999999583335e-11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture fixture = load(c.relation);
        const auto result = solve_for_target(fixture.relation(), c.target, c.values);
        ASSERT_TRUE(result.has_value()) << message_of(fixture, result.error());
        EXPECT_DOUBLE_EQ(result->value, c.value);
        // Each value found must carry a bound under 1e-12 of its size.
        EXPECT_LT(result->bound, std::fabs(c.value) * 1e-12);
    }

    // Without the alternative, the overflowing form is only analysed for its
    // magnitude (1e200 is within range), which gives no value.
    const Fixture bare = load(target_relation("any", plain_forms({sqrt_of_square}), by_abs));
    const auto none = solve_for_target(bare.relation(), "y", values_of({{"a", 1e200}}));
    ASSERT_FALSE(none.has_value());
    EXPECT_TRUE(std::holds_alternative<TargetFailure::NoRealValue>(none.error().reason));
}

TEST(SolveForTarget, NewtonPolishingTakesSmallStepsAndKeepsTheFormWhenItFails) {
    // y^2 = a, with a form that is off by a constant factor.
    const std::string square_residual = "[" + pow(y, num("2")) + ", " + neg(a) + "]";
    // The form is the root times a factor, so the residual y^2 - a shows the error and Newton
    // steps are needed to remove it.
    const auto off_by = [&](const char* factor) {
        return target_relation("any", plain_forms({mul(num(factor), sqrt(a))}), square_residual);
    };

    // 0.04 % off: the steps stay within 0.1 % and reach the root.
    const Fixture near = load(off_by("1.0004"));
    const auto polished = solve_for_target(near.relation(), "y", values_of({{"a", 4}}));
    ASSERT_TRUE(polished.has_value());
    EXPECT_NEAR(polished->value, 2.0, 1e-15);
    EXPECT_LT(polished->bound, 1e-14);

    // 1 % off: a step that long is refused, and the unpolished value fails the
    // residual check.
    const Fixture far = load(off_by("1.01"));
    const auto refused = solve_for_target(far.relation(), "y", values_of({{"a", 4}}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(std::holds_alternative<TargetFailure::NoRealValue>(refused.error().reason));

    // y^3 = a with a form 0.04 % off and a residual term that has no real
    // value below b. With b under the root the polish reaches it. With b just
    // above the root, the first step (to 1.00000016) is accepted and the
    // second fails: the candidate the form gave survives, with the form's own
    // bound, not the half-polished one.
    const std::string guard = mul(num("1e-30"), sqrt(sum(y, neg(b))));
    const std::string residual = "[" + pow(y, num("3")) + ", " + neg(a) + ", " + guard + "]";
    const Fixture guarded =
        load(target_relation("any", plain_forms({mul(num("1.0004"), a)}), residual, "[" + num("1e12") + "]"));
    const auto reached = solve_for_target(guarded.relation(), "y", values_of({{"a", 1}, {"b", 0.5}}));
    ASSERT_TRUE(reached.has_value());
    EXPECT_NEAR(reached->value, 1.0, 1e-15);
    const auto kept = solve_for_target(guarded.relation(), "y", values_of({{"a", 1}, {"b", 1.00000003}}));
    ASSERT_TRUE(kept.has_value());
    // With b = 1.00000003 the second step would land below b, so the form's own value is returned
    // unchanged.
    EXPECT_EQ(kept->value, 1.0004);
    EXPECT_LT(kept->bound, 1e-15);
}

TEST(SolveForTarget, CandidatesCloserThanOneInAMillionAreOneValue) {
    struct Case {
        const char* name;
        std::vector<std::string> forms;
        std::vector<double> values;  // one value solves; more are SeveralValues
    };
    // With forms 2 and 2.000001 the gap is 1e-6, 5e-7 of the value, so they merge; 2.0000021 is
    // 1.05e-6 relative and stays apart. Below magnitude one the limit is absolute: 0.0010009 is
    // 9e-7 from 0.001 and merges, 0.0010011 is 1.1e-6 away and does not.
    const Case cases[] = {
        {"relative closeness, the first stays", {num("2"), num("2.000001")}, {2.0}},
        {"relative difference beyond one in a million", {num("2"), num("2.0000021")}, {2.0, 2.0000021}},
        {"absolute closeness below magnitude one", {num("0.001"), num("0.0010009")}, {0.001}},
        {"absolute difference beyond 1e-6", {num("0.001"), num("0.0010011")}, {0.001, 0.0010011}},
        {"equal forms", {num("-3"), num("-3"), num("-3")}, {-3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture fixture = load(target_relation("any", plain_forms(c.forms)));
        // The forms are constants, so no values are needed.
        const auto result = solve_for_target(fixture.relation(), "y", {});
        if (c.values.size() == 1) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->value, c.values.front());
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(std::get<TargetFailure::SeveralValues>(result.error().reason).values, c.values);
        }
    }
}

TEST(SolveForTarget, ZeroResults) {
    // An exact zero far below the double range is zero with bound zero for a
    // target that may be zero.
    const Fixture tiny = load(target_relation("any", plain_forms({mul(pow(num("10"), neg(x)), pow(num("10"), neg(x)))})));
    const auto zero = solve_for_target(tiny.relation(), "y", values_of({{"x", 200}}));
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(zero->value, 0.0);
    EXPECT_EQ(zero->bound, 0.0);

    // A difference whose bound exceeds it is reported as 0 with that bound.
    const std::string difference = R"([{"s": "y"}, {"*": [{"n": -1}, {"s": "a"}]}, {"s": "b"}])";
    // The same one-ulp difference as in the first test, now accepted because the target's sign
    // allows zero.
    const Fixture gap = load(target_relation("nonnegative", plain_forms({sum(a, neg(b))}), difference));
    const auto noise = solve_for_target(gap.relation(), "y", values_of({{"a", 1}, {"b", 0.9999999999999999}}));
    ASSERT_TRUE(noise.has_value());
    EXPECT_EQ(noise->value, 0.0);
    // The bound is at least the difference itself, 2^-53.
    EXPECT_GE(noise->bound, 1.1102230246251565e-16);
    EXPECT_LT(noise->bound, 1e-14);
}

TEST(SolveForTarget, DecisionOrderWhenNoFormGivesAValue) {
    struct Case {
        const char* name;
        std::string sign;
        std::vector<std::string> forms;
        std::size_t variant;
    };
    // With a = 1 and x = 400, -a breaks the positive sign, 10^400 overflows and -(10^400)
    // overflows with the wrong sign; the expected index shows which failure wins when forms
    // disagree. An unknown symbol and the complex sqrt(-1) leave no candidate, so both end as no
    // real value.
    const Case cases[] = {
        {"out of range before an impossible value", "positive", {neg(a), pow(num("10"), x)}, 4},
        {"impossible magnitude before an impossible value", "positive", {neg(a), neg(pow(num("10"), x))}, 6},
        {"out of range before an impossible magnitude", "positive", {neg(pow(num("10"), x)), pow(num("10"), x)}, 4},
        {"cancellation before an impossible value", "positive", {neg(a), call("log1p", sum(a, neg(a)))}, 5},
        {"a form that fails to evaluate is dropped", "any", {R"({"s": "unknown"})"}, 2},
        {"a complex candidate is dropped", "any", {sqrt(neg(a))}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture fixture = load(target_relation(c.sign, plain_forms(c.forms)));
        const auto result = solve_for_target(fixture.relation(), "y", values_of({{"a", 1}, {"x", 400}}));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().reason.index(), c.variant);
    }
}

// The values are passed as a const map and compared after the call with a copy taken before it.
TEST(SolveForTarget, CallersMapIsNotChanged) {
    const Fixture fixture = load(square_relation("positive"));
    const ValueMap values = values_of({{"A", 9}});
    const ValueMap before = values;
    const auto result = solve_for_target(fixture.relation(), "s", values);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->value, 3.0);
    EXPECT_EQ(values, before);
}

// ---------------------------------------------------------------------------
// Residual of a complete set of values

TEST(RelationResidual, RelativeToTheLargerScale) {
    struct Case {
        const char* name;
        std::string terms;
        std::string bounded;
        std::optional<double> residual;
    };
    // For a = 3 and b = 1, a - b gives 2 over a scale of 4, so 0.5; a bounded term of modulus 100
    // raises the scale to 100, giving 0.02, and one of 0.5 is below 4 and changes nothing.
    // sqrt(-16) is 4i, so |4i - 1| = sqrt(17) over 4 + 1 gives about 0.8246. A missing symbol or
    // an overflow gives no residual.
    const Case cases[] = {
        {"sum over the sum of moduli", "[" + a + ", " + neg(b) + "]", "[]", 0.5},
        {"bounded terms set a larger scale", "[" + a + ", " + neg(b) + "]", "[" + num("-100") + "]", 0.02},
        {"a smaller bounded scale is ignored", "[" + a + ", " + neg(b) + "]", "[" + num("0.5") + "]", 0.5},
        {"no terms at all", "[]", "[]", 0.0},
        {"terms that cancel exactly", "[" + a + ", " + neg(a) + "]", "[]", 0.0},
        {"a term without a value", "[" + a + R"(, {"s": "missing"}])", "[]", std::nullopt},
        {"a term that overflows", "[" + a + ", " + pow(num("10"), num("400")) + "]", "[]", std::nullopt},
        {"a bounded term that overflows", "[" + a + "]", "[" + pow(num("10"), num("400")) + "]", std::nullopt},
        {"a complex term counts with its modulus", "[" + sqrt(num("-16")) + ", " + neg(b) + "]", "[]",
         0.8246211251235321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture fixture = load(target_relation("any", "[]", c.terms, c.bounded));
        // Only a and b have values, so the "missing" symbol cannot be evaluated.
        const auto residual = relation_residual(fixture.relation(), values_of({{"a", 3}, {"b", 1}}));
        ASSERT_EQ(residual.has_value(), c.residual.has_value());
        if (!residual) continue;
        EXPECT_DOUBLE_EQ(residual->residual, *c.residual);
        EXPECT_GE(residual->bound, 0.0);
        EXPECT_LT(residual->bound, 1e-14);
    }
}

TEST(RelationResidual, AcceptanceRule) {
    struct Case {
        double residual;
        double bound;
        bool acceptable;
    };
    // With a zero bound the limit is 1e-9; a bound of 5e-10 lets 2e-9 through while 4.9e-10 does
    // not; an infinite bound accepts a residual of 1, and NaN in either field rejects.
    const Case cases[] = {
        {1e-9, 0.0, true},        {1.1e-9, 0.0, false},       {2e-9, 5e-10, true},
        {2e-9, 4.9e-10, false},   {1.0, kInf, true},     {2e-9, kNaN, false},
        {kNaN, 1.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(residual_is_acceptable(RelationResidual{c.residual, c.bound}), c.acceptable)
            << c.residual << " within " << c.bound;
    }
}

// Four significant digits in the shortest form, with an exponent for large values, and no space
// when the unit is empty.
TEST(ValueWithUnitText, FourDigitsAndTheUnit) {
    EXPECT_EQ(value_with_unit_text(2.0, "m"), "2 m");
    EXPECT_EQ(value_with_unit_text(-2.5426413577735265, ""), "-2.543");
    EXPECT_EQ(value_with_unit_text(123456.0, "J"), "1.235e+05 J");
    EXPECT_EQ(value_with_unit_text(0.0001234, "s"), "0.0001234 s");
}

}  // namespace
}  // namespace zv
