// Exact rational arithmetic on machine words for the common case of a
// fraction whose numerator and denominator are small: the operation is done
// in checked 128-bit arithmetic and reduced, and gives nullopt whenever an
// operand or the reduced result does not fit, so that the caller falls back
// to GMP. Results are canonical (lowest terms, positive denominator), equal
// to what GMP's mpq arithmetic gives for the same operands.
#pragma once

#include <zv/bignum/bignum.hpp>

#include <cstdint>
#include <optional>

namespace zv {

// numerator / denominator in lowest terms, 0 < denominator <= INT64_MAX;
// the numerator may be any int64 (INT64_MIN included).
struct SmallRational {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    friend bool operator==(const SmallRational&, const SmallRational&) = default;
};

// nullopt when a part of q does not fit.
std::optional<SmallRational> small_rational_of(const ExactRational& q);
ExactRational rational_from_small(SmallRational q);

std::optional<SmallRational> small_add(SmallRational a, SmallRational b);
std::optional<SmallRational> small_sub(SmallRational a, SmallRational b);
std::optional<SmallRational> small_mul(SmallRational a, SmallRational b);
// b must not be zero.
std::optional<SmallRational> small_div(SmallRational a, SmallRational b);

// The exact value of a finite double, when its parts fit; nullopt otherwise
// (also for NaN and the infinities).
std::optional<SmallRational> small_rational_from_double(double x);
// Nearest double, ties to even, as rational_to_double.
double small_rational_to_double(SmallRational q);

}  // namespace zv
