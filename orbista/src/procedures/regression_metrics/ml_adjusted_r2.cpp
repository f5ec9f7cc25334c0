// R^2 = 1 - ss_res / ss_tot and the adjusted R^2 = 1 - (1 - R^2)(n - 1)/(n - p - 1),
// both exact on the fractions of the input doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_scaled.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <zv/bignum/bignum.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_adjusted_r2_impl {

// Σ (a_i - b_i)², the difference first, then the exact square.
Result<RuntimeValue> sum_of_squared_differences(const std::vector<RuntimeValue>& as,
                                                const std::vector<RuntimeValue>& bs) {
    std::vector<RuntimeValue> squares;
    squares.reserve(as.size());
    for (std::size_t i = 0; i < as.size(); ++i) {
        squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(as[i], bs[i])), zv::int_value(2))));
    }
    return shortcuts::exact_sum(std::move(squares));
}

// Both scores on Fractions, for a residual dof that is not a machine integer.
Result<RuntimeValue> fraction_scores(const RuntimeValue& pair, const RuntimeValue& n, const RuntimeValue& p) {
    const auto Y = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(0)))));
    const auto Y_hat = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(1)))));
    const RuntimeValue mean = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(Y)), n));
    const std::vector<RuntimeValue> means(Y.size(), mean);
    const RuntimeValue ss_tot = TRY(ml_adjusted_r2_impl::sum_of_squared_differences(Y, means));
    TRY_STATUS(ensure(!zv::values_equal(ss_tot, zv::int_value(0)), "R^2 is undefined: every true value is the same"));
    const RuntimeValue ss_res = TRY(ml_adjusted_r2_impl::sum_of_squared_differences(Y, Y_hat));
    const RuntimeValue r2 = TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(ss_res, ss_tot))));

    const RuntimeValue unexplained = TRY(zv::value_sub(zv::int_value(1), r2));
    const RuntimeValue n_minus_1 = TRY(zv::value_sub(n, zv::int_value(1)));
    const RuntimeValue residual_dof = TRY(zv::value_sub(TRY(zv::value_sub(n, p)), zv::int_value(1)));
    const RuntimeValue factor = TRY(zv::value_fraction(n_minus_1, residual_dof));
    const RuntimeValue adjusted = TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_mul(unexplained, factor))));

    return finalise_outputs(shortcuts::named_dict({{"r2", r2}, {"adjusted_r2", adjusted}}));
}

// Both scores from the values as integers over one power of two: with
// y_i = A_i 2^e, yhat_i = B_i 2^e, S the sum of the A_i, T the sum of
// (n A_i - S)^2 and R the sum of (A_i - B_i)^2, ss_res / ss_tot = n^2 R / T, so
// R^2 = (T - n^2 R) / T and the adjusted R^2 = (T dof - n^2 R (n - 1)) / (T dof),
// each rounded once as the Fractions are.
struct Scores {
    bool constant_truth = false;  // T is 0
    double r2 = 0.0;
    double adjusted = 0.0;
};

// Up to 2^12 values with digits of up to 32 bits: T, n^2 R, T dof and their
// differences stay under 2^116, in 128-bit arithmetic.
constexpr std::size_t kWordCountLimit = std::size_t{1} << 12;

std::optional<Scores> word_scores(std::span<const double> values, std::size_t count, std::int64_t dof) {
    if (count > kWordCountLimit) return std::nullopt;
    const std::optional<WordScaled> scaled = word_scaled(values, 32);
    if (!scaled) return std::nullopt;
    const auto n = static_cast<__int128>(count);
    __int128 total = 0;
    for (std::size_t i = 0; i < count; ++i) total += scaled->digits[i];
    __int128 spread = 0;
    __int128 residual = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const __int128 deviation = n * scaled->digits[i] - total;
        spread += deviation * deviation;
        const __int128 error = static_cast<__int128>(scaled->digits[i]) - scaled->digits[count + i];
        residual += error * error;
    }
    if (spread == 0) return Scores{.constant_truth = true};
    const __int128 unexplained = n * n * residual;
    const __int128 adjusted_denominator = spread * dof;
    return Scores{.r2 = word_scaled_ratio_to_double(spread - unexplained, 0, static_cast<unsigned __int128>(spread)),
                  .adjusted = word_scaled_ratio_to_double(adjusted_denominator - unexplained * (n - 1), 0,
                                                          static_cast<unsigned __int128>(adjusted_denominator))};
}

Scores big_scores(std::span<const double> values, std::size_t count, std::int64_t dof) {
    const BinaryScaled scaled = binary_scaled(values);
    const zv::BigInteger n = static_cast<unsigned long>(count);
    zv::BigInteger total = 0;
    for (std::size_t i = 0; i < count; ++i) total += scaled.digits[i];
    zv::BigInteger spread = 0;
    zv::BigInteger residual = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const zv::BigInteger deviation = n * scaled.digits[i] - total;
        spread += deviation * deviation;
        const zv::BigInteger error = scaled.digits[i] - scaled.digits[count + i];
        residual += error * error;
    }
    if (sgn(spread) == 0) return Scores{.constant_truth = true};
    const zv::BigInteger unexplained = n * n * residual;
    const zv::BigInteger adjusted_denominator = spread * static_cast<long>(dof);
    return Scores{.r2 = scaled_ratio_to_double(spread - unexplained, 0, spread),
                  .adjusted = scaled_ratio_to_double(adjusted_denominator - unexplained * (n - 1), 0, adjusted_denominator)};
}

// The steps counted are those of the Fraction road.
Result<RuntimeValue> binary_scores(const RuntimeValue& pair, std::int64_t dof) {
    const std::vector<RuntimeValue> truth = shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(0))));
    const std::vector<RuntimeValue> predicted = shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(1))));
    const std::size_t count = truth.size();
    std::vector<double> values(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = truth[i].as_float();
        values[count + i] = predicted[i].as_float();
    }
    const std::optional<Scores> words = word_scores(values, count, dof);
    const Scores scores = words ? *words : big_scores(values, count, dof);
    // The sum and mean of y, then ss_tot: a subtraction and an addition per value.
    TRY_STATUS(zv::work_steps(3 * count + 1));
    TRY_STATUS(ensure(!scores.constant_truth, "R^2 is undefined: every true value is the same"));
    // ss_res, R^2, and the adjusted R^2 from the degrees of freedom.
    TRY_STATUS(zv::work_steps(2 * count + 8));
    return finalise_outputs(
        shortcuts::named_dict({{"r2", zv::float_value(scores.r2)}, {"adjusted_r2", zv::float_value(scores.adjusted)}}));
}

}  // namespace ml_adjusted_r2_impl

// args: y_true, y_pred (at least 3 values each), p (the number of predictors,
// >= 1). Gives the dict {"r2", "adjusted_r2"}.
Result<RuntimeValue> ml_adjusted_r2(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& p = args[2];
    const RuntimeValue pair = TRY(read_regression_pair(args[0], args[1], 3));
    const RuntimeValue n = TRY(zv::value_len(TRY(zv::value_getitem(pair, zv::int_value(0)))));

    const bool p_valid = zv::is_int_like(p) && TRY(zv::value_le(zv::int_value(1), p));
    TRY_STATUS(ensure(p_valid, "p (number of predictors) must be a whole number >= 1"));
    const RuntimeValue dof = TRY(zv::value_sub(TRY(zv::value_sub(n, p)), zv::int_value(1)));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), dof)),
                      "adjusted R^2 needs more samples than predictors plus one (n - p - 1 > 0)"));

    if (!dof.is(zv::ValueKind::Int)) return ml_adjusted_r2_impl::fraction_scores(pair, n, p);
    return ml_adjusted_r2_impl::binary_scores(pair, dof.as_int());
}

DispatchEntry ml_adjusted_r2_entry() {
    return {.key = "ml_adjusted_r2", .computation = &ml_adjusted_r2, .inputs = {"y_true", "y_pred", "p"}};
}

}  // namespace orbista
