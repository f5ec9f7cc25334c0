// The clipped margins and their exact mean, shared by the hinge losses.
#include "margin_terms.hpp"

#include <orbista/framework/word_scaled.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <utility>

namespace orbista::margin_terms {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> margin_clipped(const RuntimeValue& x) {
    // The result is that Fraction zero for any x up to 0, and x itself above it.
    const std::array<RuntimeValue, 2> pair{TRY(zv::value_fraction(zv::int_value(0))), x};
    return zv::value_min_max(pair, true);
}

Result<RuntimeValue> margin_mean(std::vector<RuntimeValue> values, const RuntimeValue& n) {
    return zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(values)))), n);
}

std::optional<MarginWords> margin_words(std::span<const double> scores) {
    std::vector<double> values;
    // One extra slot for the 1.0 that is appended after the scores.
    values.reserve(scores.size() + 1);
    values.assign(scores.begin(), scores.end());
    // Scaling 1.0 together with the scores makes `one` share their exponent; it is the last digit.
    values.push_back(1.0);
    std::optional<WordScaled> words = word_scaled(values, 60);
    // Any failure of word_scaled gives nullopt, and the caller then falls back to Fractions.
    if (!words) return std::nullopt;
    MarginWords margins{.digits = std::move(words->digits), .one = 0, .exponent = words->exponent};
    // After the last digit is moved into `one` and popped, digits[i] again lines up with
    // scores[i].
    margins.one = margins.digits.back();
    margins.digits.pop_back();
    return margins;
}

}  // namespace orbista::margin_terms
