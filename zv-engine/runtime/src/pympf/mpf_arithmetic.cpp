// The binary operators when an Mpf takes part, and the unary helpers.
#include <zv/pympf/mpf.hpp>

#include <string>
#include <utility>

namespace zv {

namespace mpf_arithmetic {

// Integer exponents below this magnitude go through repeated squaring; the
// rest through the general power.
constexpr unsigned long integer_power_limit = 1000000000UL;

// An operand as an MpFloat: an Mpf is read in place, anything else converted.
class Operand {
public:
    // An Mpf is borrowed by pointer with an empty owner, so that value must outlive the Operand.
    // Any other kind goes through value_to_mpf, and its nullopt means the value cannot become an
    // mpf.
    static std::optional<Operand> of(const RuntimeValue& v) {
        if (v.is(ValueKind::Mpf)) return Operand(&v.payload_as<MpFloat>(), {});
        std::optional<Ref<MpFloat>> converted = value_to_mpf(v);
        if (!converted) return std::nullopt;
        // The pointer is read before the Ref is moved into owned_, which keeps the converted
        // number alive for as long as the Operand.
        const MpFloat* raw = converted->get();
        return Operand(raw, std::move(*converted));
    }
    mpfr_srcptr get() const { return number_->value; }

private:
    Operand(const MpFloat* number, Ref<MpFloat> owned) : number_(number), owned_(std::move(owned)) {}
    const MpFloat* number_;
    Ref<MpFloat> owned_;
};

Result<Ref<MpFloat>> power(mpfr_srcptr base, mpfr_srcptr exponent, mpfr_prec_t w) {
    Ref<MpFloat> r = Ref<MpFloat>::make(w);
    // An integer exponent below 1e9 in magnitude uses mpfr_pow_ui on its absolute value, then
    // takes the reciprocal when it is negative. For example, 2 ** -3 gives 8, then 1/8 = 0.125.
    // Zero to a negative integer power is a zero division.
    if (mpfr_integer_p(exponent) && mpfr_cmpabs_ui(exponent, integer_power_limit) < 0) {
        const bool negative = mpfr_sgn(exponent) < 0;
        if (mpfr_zero_p(base) && negative) return zero_division_error();
        const long n = mpfr_get_si(exponent, MPFR_RNDN);  // exact: an integer below 1e9
        mpfr_pow_ui(r->value, base, static_cast<unsigned long>(negative ? -n : n), MPFR_RNDN);
        if (negative) mpfr_ui_div(r->value, 1, r->value, MPFR_RNDN);
        return r;
    }
    // A fractional, huge, infinite or NaN exponent.
    if (mpfr_nan_p(base) || mpfr_sgn(base) > 0) {
        MpfConstantsBorrow constants;
        mpfr_pow(r->value, base, exponent, MPFR_RNDN);
        return r;
    }
    // A zero base with a non-integer exponent gives +0 when the exponent is positive or NaN, and a
    // zero division when it is negative or -inf.
    if (mpfr_zero_p(base)) {
        if (mpfr_nan_p(exponent) || mpfr_sgn(exponent) > 0) {
            mpfr_set_zero(r->value, 1);
            return r;
        }
        return zero_division_error();
    }
    // What is left is a negative base with a fractional, infinite or NaN exponent, or an integer
    // exponent of 1e9 or more.
    return unsupported_error("a complex power (mpc) of a negative mpf");
}

// Computes at mpf_compute_precision, 64 bits above the context precision and never under 53 + 64.
// mpf_result_value then rounds once to the context precision. A zero divisor of either sign fails
// before mpfr_div.
Result<RuntimeValue> compute(mpfr_srcptr x, mpfr_srcptr y, std::string_view op) {
    const mpfr_prec_t w = mpf_compute_precision(mpf_precision());
    if (op == "**") {
        const Ref<MpFloat> r = TRY(power(x, y, w));
        return mpf_result_value(*r);
    }
    Ref<MpFloat> r = Ref<MpFloat>::make(w);
    if (op == "+") {
        mpfr_add(r->value, x, y, MPFR_RNDN);
    } else if (op == "-") {
        mpfr_sub(r->value, x, y, MPFR_RNDN);
    } else if (op == "*") {
        mpfr_mul(r->value, x, y, MPFR_RNDN);
    } else if (op == "/") {
        if (mpfr_zero_p(y)) return zero_division_error();
        mpfr_div(r->value, x, y, MPFR_RNDN);
    } else {
        return type_error("unsupported operand type(s) for " + std::string(op));
    }
    return mpf_result_value(*r);
}

}  // namespace mpf_arithmetic

// Gives nullopt when neither side is an Mpf or either is Complex, which leaves the pair to other
// handlers. A non-Mpf side is converted at operand precision, at least 64 bits.
std::optional<Result<RuntimeValue>> mpf_binary_op(const RuntimeValue& a, const RuntimeValue& b, std::string_view op) {
    if (!a.is(ValueKind::Mpf) && !b.is(ValueKind::Mpf)) return std::nullopt;
    if (a.is(ValueKind::Complex) || b.is(ValueKind::Complex)) return std::nullopt;
    const std::optional<mpf_arithmetic::Operand> x = mpf_arithmetic::Operand::of(a);
    const std::optional<mpf_arithmetic::Operand> y = mpf_arithmetic::Operand::of(b);
    if (!x || !y) return Result<RuntimeValue>(type_error("unsupported operand type(s) for " + std::string(op)));
    return mpf_arithmetic::compute(x->get(), y->get(), op);
}

// The result keeps x's own precision, so negation and absolute value round nothing.
Ref<MpFloat> mpf_negated(const MpFloat& x) {
    Ref<MpFloat> r = Ref<MpFloat>::make(mpfr_get_prec(x.value));
    mpfr_neg(r->value, x.value, MPFR_RNDN);
    return r;
}

Ref<MpFloat> mpf_absolute(const MpFloat& x) {
    Ref<MpFloat> r = Ref<MpFloat>::make(mpfr_get_prec(x.value));
    mpfr_abs(r->value, x.value, MPFR_RNDN);
    return r;
}

}  // namespace zv
