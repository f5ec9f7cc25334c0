// Short builders of runtime values for test tables, so that a row reads like
// the Python it stands for: list({I(1), F(2.5), S("a")}), frac(1, 3),
// big("1180591620717411303424").
#pragma once

#include "exact_numbers.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/pympf/mpfloat.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv_test {

using zv::RuntimeValue;
using Args = std::vector<RuntimeValue>;
using Pairs = std::vector<std::pair<RuntimeValue, RuntimeValue>>;

inline RuntimeValue I(std::int64_t n) { return zv::int_value(n); }
inline RuntimeValue F(double x) { return zv::float_value(x); }
inline RuntimeValue B(bool b) { return zv::bool_value(b); }
inline RuntimeValue S(const char* text) { return zv::str_value(text); }

// An integer of any size (an Int when it fits), from decimal digits with an
// optional '-'.
inline RuntimeValue big(const char* decimal) { return zv::int_value_from_bigint(zv::BigInteger(decimal, 10)); }
inline RuntimeValue big(const std::string& decimal) { return big(decimal.c_str()); }
inline RuntimeValue big(const zv::BigInteger& n) { return zv::int_value_from_bigint(n); }

inline RuntimeValue frac(std::int64_t n, std::uint64_t d) { return zv::fraction_value(zv::rational_from_ints(n, d)); }

inline RuntimeValue list(Args items) { return zv::list_value(std::move(items)); }
inline RuntimeValue tuple(Args items) { return zv::tuple_value(std::move(items)); }
inline RuntimeValue set(Args items) { return zv::set_value(std::move(items)); }
inline RuntimeValue dict(Pairs pairs) { return zv::dict_value(std::move(pairs)); }

// An Mpf of the given precision holding x.
inline RuntimeValue mpf(double x, mpfr_prec_t precision = 64) {
    auto* m = new zv::MpFloat(precision);
    mpfr_set_d(m->value, x, MPFR_RNDN);
    return RuntimeValue::adopt_payload(zv::ValueKind::Mpf, m);
}

// An Mpf of the given precision holding a decimal text, rounded to nearest.
inline RuntimeValue mpf_from_decimal(const char* decimal, mpfr_prec_t precision) {
    auto* m = new zv::MpFloat(precision);
    mpfr_set_str(m->value, decimal, 10, MPFR_RNDN);
    return RuntimeValue::adopt_payload(zv::ValueKind::Mpf, m);
}

}  // namespace zv_test
