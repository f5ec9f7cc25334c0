// The clipped margins and their exact mean, shared by the hinge losses
// (private to the losses and activations).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista::margin_terms {

// max(Fraction(0), x) with the zero first, so a tie gives the zero.
zv::Result<zv::RuntimeValue> margin_clipped(const zv::RuntimeValue& x);

// sum(values) from the integer 0 (exact for Fractions), divided by n.
zv::Result<zv::RuntimeValue> margin_mean(std::vector<zv::RuntimeValue> values, const zv::RuntimeValue& n);

// Scores and the number 1 as 64-bit integers over one common power of two,
// so that the margins 1 - y·s and their sums are exact integer arithmetic:
// digits[i] * 2^exponent is score i, one * 2^exponent is 1. nullopt when a
// digit needs more than 60 bits (the margins then take the Fractions).
struct MarginWords {
    std::vector<std::int64_t> digits;
    std::int64_t one = 0;
    long exponent = 0;
};
std::optional<MarginWords> margin_words(std::span<const double> scores);

}  // namespace orbista::margin_terms
