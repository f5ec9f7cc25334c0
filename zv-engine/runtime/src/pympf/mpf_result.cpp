// Turning a computed MpFloat back into a runtime value.
#include <zv/pympf/mpf.hpp>

#include <utility>

namespace zv {

RuntimeValue mpf_result_value(const MpFloat& r) {
    const std::int64_t p = mpf_precision();
    if (p < 54) return float_value(mpf_to_double(r));
    // One rounding to nearest, ties to even; a carry past the largest
    // exponent gives an infinity of the same sign.
    Ref<MpFloat> rounded = Ref<MpFloat>::make(static_cast<mpfr_prec_t>(p));
    mpfr_set(rounded->value, r.value, MPFR_RNDN);
    return mpf_value(std::move(rounded));
}

RuntimeValue mpf_value(Ref<MpFloat> x) { return RuntimeValue::adopt_payload(ValueKind::Mpf, x.release()); }

}  // namespace zv
