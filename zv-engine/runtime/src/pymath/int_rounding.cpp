// ceil, floor and trunc with exact integer results, also beyond 64 bits.
#include "math_functions.hpp"

#include <zv/py/convert.hpp>

#include <cmath>

namespace zv::math_detail {

std::optional<IntRounding> int_rounding_of(MathFunction function) {
    switch (function) {
        case MathFunction::Floor: return IntRounding::Floor;
        case MathFunction::Ceil: return IntRounding::Ceil;
        case MathFunction::Trunc: return IntRounding::Trunc;
        default: return std::nullopt;
    }
}

RuntimeValue round_fraction_to_int(IntRounding rounding, const ExactRational& q) {
    BigInteger result;
    const mpz_srcptr n = q.get_num_mpz_t();
    const mpz_srcptr d = q.get_den_mpz_t();
    switch (rounding) {
        case IntRounding::Floor: mpz_fdiv_q(result.get_mpz_t(), n, d); break;
        case IntRounding::Ceil: mpz_cdiv_q(result.get_mpz_t(), n, d); break;
        case IntRounding::Trunc: mpz_tdiv_q(result.get_mpz_t(), n, d); break;
    }
    return int_value_from_bigint(result);
}

Result<RuntimeValue> round_double_to_int(IntRounding rounding, double x) {
    double whole = x;  // NaN and the infinities stay as they are, for int() to reject
    switch (rounding) {
        case IntRounding::Floor: whole = std::floor(x); break;
        case IntRounding::Ceil: whole = std::ceil(x); break;
        case IntRounding::Trunc: whole = std::trunc(x); break;
    }
    // int() of a whole double is exact and gives NaN's and infinity's errors.
    return value_int(float_value(whole));
}

}  // namespace zv::math_detail
