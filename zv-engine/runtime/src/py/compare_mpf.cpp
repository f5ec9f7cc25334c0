// Order of two numbers when an arbitrary-precision float takes part: both
// are read as mpf operands (so a big integer or a Fraction is rounded to the
// operand precision first, as mpf arithmetic reads it).
#include <zv/py/sort.hpp>

#include <zv/pympf/mpf.hpp>

namespace zv {

std::optional<Ordering> compare_mpf(const RuntimeValue& a, const RuntimeValue& b) {
    auto x = value_to_mpf(a);
    if (!x) return std::nullopt;
    auto y = value_to_mpf(b);
    if (!y) return std::nullopt;
    const mpfr_srcptr u = (*x)->value;
    const mpfr_srcptr v = (*y)->value;
    if (mpfr_nan_p(u) || mpfr_nan_p(v)) return std::nullopt;
    const int c = mpfr_cmp(u, v);
    return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal);
}

}  // namespace zv
