// The Brier score in exact arithmetic: each probability enters as the exact
// value of its double, so the squares, their sum and the mean are exact and
// only the finished output is rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "probability_range.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/integer_ratio.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_brier_score_impl {

// The mean of (p_i - y_i)^2 when every value is an integer below 2^62 over
// the common power of two 2^e (e >= -62): the squares then sum in 128 bits
// and the mean is that sum times 2^2e over n, rounded once. Nothing when a
// value needs more bits; values = p_0..p_{n-1}, y_0..y_{n-1}.
std::optional<double> word_brier(const std::vector<double>& values, std::size_t n) {
    constexpr int kDigits = std::numeric_limits<double>::digits;
    int exponent = 0;
    bool any = false;
    for (const double x : values) {
        if (x == 0.0) continue;
        int e = 0;
        const auto significand = static_cast<std::int64_t>(std::ldexp(std::frexp(x, &e), kDigits));
        const int lowest = e - kDigits + __builtin_ctzll(static_cast<unsigned long long>(significand));
        if (!any || lowest < exponent) exponent = lowest;
        any = true;
    }
    if (exponent < -62) return std::nullopt;
    // x = digit * 2^exponent; every x lies in [0, 1], so digit <= 2^-exponent <= 2^62.
    const auto digit = [&](double x) { return static_cast<std::int64_t>(std::ldexp(x, -exponent)); };
    unsigned __int128 squares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t difference = digit(values[i]) - digit(values[n + i]);
        const auto magnitude = static_cast<unsigned __int128>(difference < 0 ? -difference : difference);
        if (__builtin_add_overflow(squares, magnitude * magnitude, &squares)) return std::nullopt;
    }
    return zv::wide_ratio_to_double(false, squares, 2 * exponent, n);
}

}  // namespace ml_brier_score_impl

// Inputs: y_true (0/1 labels), p (probabilities in [0, 1]). Gives {"brier"}.
Result<RuntimeValue> ml_brier_score(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue probabilities = TRY(read_number_vector("p", args[1], 1));
    TRY_STATUS(require_same_length(labels, probabilities, "y_true", "p"));

    // Every probability is compared before the one test.
    bool all_in_range = true;
    for (const RuntimeValue& v : shortcuts::items_of(probabilities)) {
        if (!TRY(probability_range::in_closed_unit_interval(v))) all_in_range = false;
    }
    TRY_STATUS(ensure(all_in_range, "every probability must lie between 0 and 1"));

    // p_i = P_i 2^e and y_i = Y_i 2^e over one power of two: the exact sum of
    // squares is (sum of (P_i - Y_i)^2) 2^(2e), rounded once after the division
    // by n. The steps counted are those of the same work on Fractions: per
    // pair a subtraction and an addition, then the division.
    const std::vector<RuntimeValue> ys = shortcuts::items_of(labels);
    const std::vector<RuntimeValue> ps = shortcuts::items_of(probabilities);
    const std::size_t n = ys.size();
    TRY_STATUS(zv::work_steps(2 * n + 1));
    std::vector<double> values(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = ps[i].as_float();
        values[n + i] = static_cast<double>(ys[i].as_int());
    }
    if (const std::optional<double> brier = ml_brier_score_impl::word_brier(values, n)) {
        return finalise_outputs(shortcuts::named_dict({{"brier", zv::float_value(*brier)}}));
    }
    const BinaryScaled scaled = binary_scaled(values);
    zv::BigInteger squares = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const zv::BigInteger difference = scaled.digits[i] - scaled.digits[n + i];
        squares += difference * difference;
    }
    const double brier = scaled_ratio_to_double(squares, 2 * scaled.exponent, zv::BigInteger(static_cast<unsigned long>(n)));
    return finalise_outputs(shortcuts::named_dict({{"brier", zv::float_value(brier)}}));
}
DispatchEntry ml_brier_score_entry() {
    return {.key = "ml_brier_score", .computation = &ml_brier_score, .inputs = {"y_true", "p"}};
}

}  // namespace orbista
