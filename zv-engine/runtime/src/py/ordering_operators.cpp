// The exact comparison of real numbers and the operators < and <=.
#include <zv/py/compare.hpp>

#include "compare_internal.hpp"
#include "number_kinds.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/small_rational.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace zv {

namespace ordering_operators {

// A real number read for the exact comparison: a rational, or NaN.
struct ExactReading {
    // Set only for a Float NaN. value is then left default-constructed, and compare_exact checks
    // the flag before it reads value.
    bool is_nan = false;
    ExactRational value;
};

// Turns one operand into an exact rational, so that a Float against a BigInt compares without
// rounding. Any kind other than Float, Bool, Int, BigInt or Fraction is a type error.
Result<ExactReading> read_exact(const RuntimeValue& v) {
    if (v.is(ValueKind::Float)) {
        const double x = v.as_float();
        // A NaN has no rational value. The flag lets compare_exact report "no ordering" instead of
        // failing.
        if (std::isnan(x)) return ExactReading{true, {}};
        // Infinities were settled by the caller, so the double is finite.
        return ExactReading{false, *rational_from_double(x)};
    }
    // A Bool reads as 0 or 1, so True compares exactly like the Int 1.
    if (v.is(ValueKind::Bool) || v.is(ValueKind::Int)) return ExactReading{false, ExactRational(compare_detail::bool_or_int_value(v))};
    if (v.is(ValueKind::BigInt)) return ExactReading{false, ExactRational(v.as_bigint())};
    if (v.is(ValueKind::Fraction)) return ExactReading{false, v.as_fraction()};
    // The exact comparison names "<" whatever operator asked.
    return type_error("unsupported operand for <");
}

Ordering fraction_vs_int(const ExactRational& q, std::int64_t n) {
    // Compares q with n/1 without building a rational for n. Only the sign of the result is kept
    // and mapped to the three orderings.
    const int c = mpq_cmp_si(q.get_mpq_t(), n, 1);
    return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal);
}

// Swaps Less and Greater and keeps Equal, for results computed with the operands in the opposite
// order.
Ordering reversed(Ordering order) {
    return order == Ordering::Less ? Ordering::Greater : (order == Ordering::Greater ? Ordering::Less : Ordering::Equal);
}

// A Fraction with word-sized parts against another, an Int or a Float whose
// exact value is word-sized: the cross products fit 128 bits (denominators
// are positive).
std::optional<Ordering> small_order(const RuntimeValue& a, const RuntimeValue& b) {
    const SmallRational* x = a.small_fraction();
    const SmallRational* y = b.small_fraction();
    // Without a word-sized Fraction on either side this path does not apply. Int against Int, or
    // two Fractions with big parts, go on to the later checks.
    if (x == nullptr && y == nullptr) return std::nullopt;
    std::optional<SmallRational> other;
    if (x == nullptr) {
        other = number_kinds::small_exact(a, number_kinds::ExactFloat::Included);
        if (!other) return std::nullopt;
        x = &*other;
    } else if (y == nullptr) {
        other = number_kinds::small_exact(b, number_kinds::ExactFloat::Included);
        if (!other) return std::nullopt;
        y = &*other;
    }
    // Cross-multiplies, and the positive denominators keep the direction. For 1/3 against 2/5: 1*5
    // = 5 and 2*3 = 6, so the result is Less.
    const __int128 left = static_cast<__int128>(x->numerator) * y->denominator;
    const __int128 right = static_cast<__int128>(y->numerator) * x->denominator;
    return left < right ? Ordering::Less : (left > right ? Ordering::Greater : Ordering::Equal);
}

bool is_float_infinity(const RuntimeValue& v) { return v.is(ValueKind::Float) && std::isinf(v.as_float()); }

bool is_float_or_mpf(const RuntimeValue& v) { return v.is(ValueKind::Float) || v.is(ValueKind::Mpf); }

// Sets order by inclusion; a set against anything else has no order.
Result<bool> set_order(const RuntimeValue& a, const RuntimeValue& b, bool or_equal) {
    // The error names the operator that was asked for, < or <=.
    if (!a.is(ValueKind::Set) || !b.is(ValueKind::Set))
        return type_error(std::string("unsupported operand for ") + (or_equal ? "<=" : "<"));
    if (or_equal) return is_subset(a, b);
    // Strict inclusion. {1} < {1, 2} is true, and {1, 2} < {1, 2} is false because each is a
    // subset of the other.
    return is_subset(a, b) && !is_subset(b, a);
}

}  // namespace ordering_operators

Result<std::optional<Ordering>> compare_exact(const RuntimeValue& a, const RuntimeValue& b) {
    // Infinities are settled before read_exact, which assumes a finite double. An infinite b
    // decides the result from its sign alone, before a is looked at.
    if (ordering_operators::is_float_infinity(b)) return b.as_float() > 0 ? Ordering::Less : Ordering::Greater;
    if (ordering_operators::is_float_infinity(a)) return a.as_float() > 0 ? Ordering::Greater : Ordering::Less;
    // Fractions and ints compare in place, without a copy of either.
    if (const std::optional<Ordering> small = ordering_operators::small_order(a, b)) return small;
    // Fractions with big parts go to compare_rationals. A Fraction against an Int compares through
    // mpq_cmp_si, and reversed restores the order when the Int is on the left.
    if (a.is(ValueKind::Fraction) && b.is(ValueKind::Fraction)) return compare_rationals(a.as_fraction(), b.as_fraction());
    if (a.is(ValueKind::Fraction) && b.is(ValueKind::Int)) return ordering_operators::fraction_vs_int(a.as_fraction(), b.as_int());
    if (a.is(ValueKind::Int) && b.is(ValueKind::Fraction)) return ordering_operators::reversed(ordering_operators::fraction_vs_int(b.as_fraction(), a.as_int()));
    // A non-number operand fails here with the "<" type error, whichever operator called.
    ordering_operators::ExactReading x = TRY(ordering_operators::read_exact(a));
    ordering_operators::ExactReading y = TRY(ordering_operators::read_exact(b));
    // An empty optional means unordered, because one side is NaN.
    if (x.is_nan || y.is_nan) return std::optional<Ordering>();
    return compare_rationals(x.value, y.value);
}

// Counts one work step before anything else, and a failing step ends the comparison with that
// failure.
Result<bool> value_lt(const RuntimeValue& a, const RuntimeValue& b) {
    using compare_detail::is_plain_number;
    using compare_detail::plain_number_to_double;
    TRY_STATUS(work_step());
    if (a.is(ValueKind::Set) || b.is(ValueKind::Set)) return ordering_operators::set_order(a, b, false);
    if (a.is(ValueKind::Mpf) || b.is(ValueKind::Mpf)) return compare_mpf(a, b) == Ordering::Less;
    // A Float against a Bool or Int compares as doubles, so big ints round. The Int
    // 9007199254740993 becomes 9007199254740992.0, so 9007199254740992.0 < 9007199254740993 is
    // false.
    if (is_plain_number(a) && is_plain_number(b) && (a.is(ValueKind::Float) || b.is(ValueKind::Float)))
        return plain_number_to_double(a) < plain_number_to_double(b);
    // Every other pair goes to compare_values, whose failure is passed on.
    const Ordering order = TRY(compare_values(a, b));
    return order == Ordering::Less;
}

Result<bool> value_le(const RuntimeValue& a, const RuntimeValue& b) {
    using compare_detail::is_plain_number;
    using ordering_operators::is_float_or_mpf;
    TRY_STATUS(work_step());
    if (a.is(ValueKind::Set) || b.is(ValueKind::Set)) return ordering_operators::set_order(a, b, true);
    const bool a_float_like = is_plain_number(a) || a.is(ValueKind::Mpf);
    const bool b_float_like = is_plain_number(b) || b.is(ValueKind::Mpf);
    // Unlike value_lt, an Mpf here is turned into a double together with the other operand. A
    // failing conversion is returned.
    if (a_float_like && b_float_like && (is_float_or_mpf(a) || is_float_or_mpf(b))) {
        const double x = TRY(value_to_float(a));
        const double y = TRY(value_to_float(b));
        return x <= y;
    }
    const Ordering order = TRY(compare_values(a, b));
    // Less or Equal both give true.
    return order != Ordering::Greater;
}

}  // namespace zv
