// Arbitrary-precision floats: the per-thread context, conversion of other
// numbers into an MpFloat, the arithmetic offered to the operators when an
// Mpf takes part, and the rule that turns a result back into a value.
//
// Every rounding here is to nearest, ties to even.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace zv {

inline constexpr std::int64_t default_mpf_precision = 53;
// Every number at the working precision allocates precision/8 bytes, so the
// precision is bounded like any other size that may come from input.
inline constexpr std::int64_t max_mpf_precision = std::int64_t{1} << 20;

// The constants MPFR's decimal reader and general power compute and keep per
// thread. The handle marks them as in use by this thread's mpf arithmetic and
// releases them when the thread ends.
class MpfConstantCache {
public:
    MpfConstantCache() = default;
    ~MpfConstantCache();
    MpfConstantCache(const MpfConstantCache&) = delete;
    MpfConstantCache& operator=(const MpfConstantCache&) = delete;
    // How many readings and powers have borrowed the cache.
    std::uint64_t borrow_count() const { return borrow_count_; }

private:
    friend class MpfConstantsBorrow;
    std::uint64_t borrow_count_ = 0;
};

struct MpfContext {
    std::int64_t precision = default_mpf_precision;  // working precision in bits
    std::unique_ptr<MpfConstantCache> constants;      // empty until first needed
    BorrowFlag constants_borrow;
};

// This thread's context, created on first use.
MpfContext& mpf_context();

// The working precision in bits; no operation of the runtime changes it.
std::int64_t mpf_precision();
// Value "mpf precision out of range" outside 1..max_mpf_precision.
Status set_mpf_precision(std::int64_t bits);

// Precisions derived from the working precision p.
mpfr_prec_t mpf_operand_precision(std::int64_t p);  // max(p, 64)
mpfr_prec_t mpf_compute_precision(std::int64_t p);  // max(p, 53) + 64

// Borrows this thread's constant cache exclusively, creating it first when
// the thread has none; released at the end of the scope.
class MpfConstantsBorrow {
public:
    MpfConstantsBorrow();
    MpfConstantsBorrow(const MpfConstantsBorrow&) = delete;
    MpfConstantsBorrow& operator=(const MpfConstantsBorrow&) = delete;

private:
    ExclusiveBorrow borrow_;
};

// Construction, each rounded once to the precision given (1..max_mpf_precision).
Ref<MpFloat> mpf_from_int(std::int64_t n, mpfr_prec_t precision);
Ref<MpFloat> mpf_from_double(double x, mpfr_prec_t precision);
Ref<MpFloat> mpf_from_bigint(const BigInteger& n, mpfr_prec_t precision);
Ref<MpFloat> mpf_from_rational(const ExactRational& q, mpfr_prec_t precision);
Ref<MpFloat> mpf_copy(const MpFloat& x);  // same precision, same value
// The nearest MpFloat of the precision to a decimal text: optional white
// space around, an optional sign, digits with at most one point, an optional
// exponent; or "inf", "infinity", "nan" in any letter case.
// Fails with Value "could not convert string to mpf: {repr}" for any other
// text and with Value "mpf precision out of range" for a bad precision.
Result<Ref<MpFloat>> mpf_from_decimal_text(std::string_view text, std::int64_t precision);

// An operand of mpf arithmetic as an MpFloat at max(p, 64) bits: Bool and
// Int exactly, BigInt rounded, Float exactly, Fraction as its numerator and
// denominator each rounded then divided, Mpf a copy of itself. nullopt for
// any other kind.
std::optional<Ref<MpFloat>> value_to_mpf(const RuntimeValue& x);

// op is "+", "-", "*", "/" or "**". nullopt (not handled here) when neither
// operand is an Mpf or either is a Complex; otherwise the result made a value
// by mpf_result_value, or a RuntimeError:
//   Type "unsupported operand type(s) for {op}" when the other operand is
//   not a number that converts, ZeroDivision for a zero divisor and for zero
//   to a negative power, Unsupported "a complex power (mpc) of a negative
//   mpf" for a negative base with a non-integer, huge or non-finite exponent.
std::optional<Result<RuntimeValue>> mpf_binary_op(const RuntimeValue& a, const RuntimeValue& b, std::string_view op);

// The value that represents r at this thread's precision p: below 54 bits
// the Float mpf_to_double gives; otherwise a new Mpf holding r rounded to p
// bits (an overflow of the rounding becomes an infinity of the same sign).
RuntimeValue mpf_result_value(const MpFloat& r);

// Exact negation and absolute value (at x's own precision), for the unary
// operators; hand the result to mpf_result_value.
Ref<MpFloat> mpf_negated(const MpFloat& x);
Ref<MpFloat> mpf_absolute(const MpFloat& x);

// Wraps an MpFloat as an Mpf value as it is, without rounding.
RuntimeValue mpf_value(Ref<MpFloat> x);

// mpf(x): an Mpf value at the working precision from a Bool, Int, BigInt,
// Float, Fraction or Mpf (rounded once to p bits) or from a decimal text
// (as mpf_from_decimal_text). Other kinds fail with Type
// "cannot create mpf from {type name}".
Result<RuntimeValue> mpf_from_value(const RuntimeValue& x);

}  // namespace zv
