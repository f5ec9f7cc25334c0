// Batch normalisation in training mode: the batch mean and the biased batch
// variance of every feature are exact on the entries' doubles (integers over
// one power of two, in words when they fit, else big integers; Fractions for
// what those decline), each rounded once; one square root per feature and the
// final scaling are done in floats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/preprocessing/exact_scaling.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pymath/math_module.hpp>

#include "float_buffers.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_batch_norm_forward_impl {

// The inputs after the checks: X by rows, gamma, beta and eps.
struct BatchNormInputs {
    std::vector<RuntimeValue> rows;
    std::vector<RuntimeValue> gamma;
    std::vector<RuntimeValue> beta;
    RuntimeValue eps;
};

// The double whose exact value is eps: a Float's own, an Int's when the
// conversion is exact; nothing otherwise (a BigInt, a wide Int).
std::optional<double> batch_norm_exact_double(const RuntimeValue& eps) {
    if (eps.is(zv::ValueKind::Float)) return eps.as_float();
    if (!eps.is(zv::ValueKind::Int)) return std::nullopt;
    const std::int64_t value = eps.as_int();
    const auto converted = static_cast<double>(value);
    if (!(std::fabs(converted) < 0x1p63) || static_cast<std::int64_t>(converted) != value) return std::nullopt;
    return converted;
}

// eps >= 0 as digit * 2^exponent with a digit of at most 53 bits, for any
// double (a typical eps such as 1e-5 lies below 2^-63, where the word-sized
// fractions of word_scaled stop).
struct BatchNormEpsDigits {
    std::int64_t digit = 0;
    long exponent = 0;
};

BatchNormEpsDigits batch_norm_eps_digits(double eps) {
    if (eps == 0.0) return {};
    int power = 0;
    const double fraction = std::frexp(eps, &power);  // eps = fraction * 2^power, fraction in [0.5, 1)
    auto digit = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    const long exponent = static_cast<long>(power) - 53;
    const int zeros = __builtin_ctzll(static_cast<std::uint64_t>(digit));
    return {digit >> zeros, exponent + zeros};
}

// (a * 2^shift), nothing when it leaves 127 bits.
std::optional<__int128> batch_norm_shifted(__int128 a, long shift) {
    if (a == 0) return a;
    if (shift >= 126) return std::nullopt;
    const __int128 limit = static_cast<__int128>(1) << (126 - shift);
    if (a >= limit || a <= -limit) return std::nullopt;
    return a * (static_cast<__int128>(1) << shift);
}

// One feature's statistics, each rounded once from its exact value: the mean,
// the biased variance and var + eps (its square root taken here), with each
// x - mean written to the caller's `centred`.
struct BatchNormFeature {
    double mean = 0.0;
    double variance = 0.0;
    double deviation = 0.0;
};

// The statistics as integers over one power of two per feature. With the
// digits m_i of a column over 2^e, S = sum m_i and Q = sum m_i^2:
//   mean = S 2^e / n,  var = (n Q - S^2) 2^(2e) / n^2,
//   x - mean = (n m_i - S) 2^e / n,
// and var + eps over the smaller power of two. Nothing when a digit or a sum
// does not fit in words, a value leaves the doubles, or the feature cannot
// be normalised.
std::optional<BatchNormFeature> batch_norm_word_feature(std::span<const double> column, double eps,
                                                        std::vector<double>& centred) {
    const auto count = static_cast<std::uint64_t>(column.size());
    if (column.size() >= (std::size_t{1} << 31)) return std::nullopt;
    // 60-bit digits: n Q and S^2 stay within 127 bits for the counts allowed here.
    const std::optional<WordScaled> words = word_scaled(column, 60);
    if (!words) return std::nullopt;
    __int128 S = 0;
    __int128 Q = 0;
    for (const std::int64_t m : words->digits) {
        const __int128 square = static_cast<__int128>(m) * m;
        if (__builtin_add_overflow(S, m, &S) || __builtin_add_overflow(Q, square, &Q)) return std::nullopt;
    }
    __int128 nQ = 0;
    __int128 S2 = 0;
    __int128 V = 0;
    if (__builtin_mul_overflow(Q, static_cast<__int128>(count), &nQ) || __builtin_mul_overflow(S, S, &S2) ||
        __builtin_sub_overflow(nQ, S2, &V))
        return std::nullopt;
    const std::uint64_t count_squared = count * count;
    BatchNormFeature feature;
    feature.mean = word_scaled_ratio_to_double(S, words->exponent, count);
    feature.variance = word_scaled_ratio_to_double(V, 2 * words->exponent, count_squared);
    if (!std::isfinite(feature.variance)) return std::nullopt;

    // var + eps = (V 2^(2e) + eps_digit n^2 2^(e_eps)) / n^2, over the
    // smaller of the two powers.
    const BatchNormEpsDigits eps_words = batch_norm_eps_digits(eps);
    const __int128 eps_digit = eps_words.digit;
    const long var_power = 2 * words->exponent;
    const long low = eps_digit == 0 ? var_power : std::min(var_power, eps_words.exponent);
    __int128 eps_scaled = 0;
    if (__builtin_mul_overflow(eps_digit, static_cast<__int128>(count_squared), &eps_scaled)) return std::nullopt;
    const std::optional<__int128> var_part = batch_norm_shifted(V, var_power - low);
    const std::optional<__int128> eps_part = batch_norm_shifted(eps_scaled, eps_words.exponent - low);
    __int128 shifted = 0;
    if (!var_part || !eps_part || __builtin_add_overflow(*var_part, *eps_part, &shifted)) return std::nullopt;
    if (shifted <= 0) return std::nullopt;
    const double shifted_double = word_scaled_ratio_to_double(shifted, low, count_squared);
    if (!std::isfinite(shifted_double) || shifted_double == 0.0) return std::nullopt;
    feature.deviation = std::sqrt(shifted_double);

    for (std::size_t i = 0; i < column.size(); ++i) {
        __int128 difference = 0;
        if (__builtin_mul_overflow(static_cast<__int128>(words->digits[i]), static_cast<__int128>(count), &difference) ||
            __builtin_sub_overflow(difference, S, &difference))
            return std::nullopt;
        centred[i] = word_scaled_ratio_to_double(difference, words->exponent, count);
        if (!std::isfinite(centred[i])) return std::nullopt;
    }
    return feature;
}

// The same on big integers (the standard scaler's column), for columns whose
// digits do not fit in words: entries of very different magnitudes.
std::optional<BatchNormFeature> batch_norm_scaled_feature(std::span<const double> column, double eps,
                                                          std::vector<double>& centred) {
    std::optional<StandardColumn> stats = standard_column(column, eps);
    if (!stats || !std::isfinite(stats->shifted_variance) || !(stats->shifted_variance > 0.0)) return std::nullopt;
    centred = std::move(stats->centred);
    return BatchNormFeature{stats->mean, stats->variance, std::sqrt(stats->shifted_variance)};
}

// One feature's statistics: on words when its digits fit, else on big
// integers. Both are exact, so the features of one batch may take either.
std::optional<BatchNormFeature> batch_norm_feature(std::span<const double> column, double eps,
                                                   std::vector<double>& centred) {
    if (std::optional<BatchNormFeature> feature = batch_norm_word_feature(column, eps, centred)) return feature;
    return batch_norm_scaled_feature(column, eps, centred);
}

// The outputs; nothing when both roads decline a feature: the Fractions then
// decide, with their rejections and errors.
std::optional<RuntimeValue> batch_norm_outputs(const float_buffers::FloatMatrix& X, std::span<const double> gamma,
                                               std::span<const double> beta, double eps) {
    const std::size_t n = X.rows;
    const std::size_t d = X.columns;
    std::vector<double> means(d);
    std::vector<double> variances(d);
    std::vector<double> output(n * d);
    std::vector<double> column(n);
    std::vector<double> centred(n);
    for (std::size_t j = 0; j < d; ++j) {
        for (std::size_t i = 0; i < n; ++i) column[i] = X.at(i, j);
        const std::optional<BatchNormFeature> feature = batch_norm_feature(column, eps, centred);
        if (!feature) return std::nullopt;
        means[j] = feature->mean;
        variances[j] = feature->variance;
        for (std::size_t i = 0; i < n; ++i) output[i * d + j] = (gamma[j] * centred[i]) / feature->deviation + beta[j];
    }
    return shortcuts::named_dict({{"output", float_buffers::float_rows(output, d)},
                                  {"batch_mean", float_buffers::float_list(means)},
                                  {"batch_var", float_buffers::float_list(variances)}});
}

// The same on the Fractions of the entries, for any finite doubles.
Result<RuntimeValue> batch_norm_fraction_outputs(const BatchNormInputs& inputs) {
    const std::vector<RuntimeValue>& rows = inputs.rows;
    const std::vector<RuntimeValue>& gamma = inputs.gamma;
    const std::vector<RuntimeValue>& beta = inputs.beta;
    const RuntimeValue& eps = inputs.eps;
    const std::size_t n = rows.size();
    const std::size_t d = gamma.size();
    std::vector<std::vector<RuntimeValue>> exact;
    exact.reserve(n);
    for (const RuntimeValue& row : rows) {
        std::vector<RuntimeValue> values;
        values.reserve(d);
        for (const RuntimeValue& entry : shortcuts::items_of(row)) values.push_back(TRY(to_fraction(entry)));
        exact.push_back(std::move(values));
    }

    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(n));
    std::vector<RuntimeValue> means;
    std::vector<RuntimeValue> variances;
    means.reserve(d);
    variances.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        const std::vector<RuntimeValue> column = shortcuts::column_of(exact, j);
        const RuntimeValue mean = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(column))), count));
        std::vector<RuntimeValue> squares;
        squares.reserve(n);
        for (const RuntimeValue& x : column) {
            squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(x, mean)), zv::int_value(2))));
        }
        variances.push_back(TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(squares)))), count)));
        means.push_back(mean);
    }

    const RuntimeValue exact_eps = TRY(to_fraction(eps));
    std::vector<RuntimeValue> shifted;  // var_j + eps, exact
    std::vector<bool> positive;
    for (const RuntimeValue& variance : variances) {
        shifted.push_back(TRY(zv::value_add(variance, exact_eps)));
        positive.push_back(TRY(zv::value_lt(zv::int_value(0), shifted.back())));
    }
    for (const bool ok : positive) TRY_STATUS(ensure(ok, "a feature has zero variance and eps = 0"));

    std::vector<RuntimeValue> deviations;  // one square root per feature
    deviations.reserve(d);
    for (const RuntimeValue& s : shifted) {
        const RuntimeValue root = TRY(zv::math_call("sqrt", TRY(zv::value_float(s))));
        // A positive variance below half the smallest double rounds to 0.0
        // (only possible with eps = 0): no division by it can be made.
        TRY_STATUS(ensure(!zv::values_equal(root, zv::int_value(0)),
                          "a feature's variance is too small to represent as a double and eps = 0"));
        deviations.push_back(root);
    }

    std::vector<RuntimeValue> output;
    output.reserve(n);
    for (const std::vector<RuntimeValue>& row : exact) {
        std::vector<RuntimeValue> normalised;
        normalised.reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            const RuntimeValue f = TRY(zv::value_float(TRY(zv::value_sub(row[j], means[j]))));
            const RuntimeValue scaled = TRY(zv::value_truediv(TRY(zv::value_mul(gamma[j], f)), deviations[j]));
            normalised.push_back(TRY(zv::value_add(scaled, beta[j])));
        }
        output.push_back(zv::list_value(std::move(normalised)));
    }

    return shortcuts::named_dict({{"output", zv::list_value(std::move(output))},
                                  {"batch_mean", zv::list_value(std::move(means))},
                                  {"batch_var", zv::list_value(std::move(variances))}});
}

}  // namespace ml_batch_norm_forward_impl

// Inputs in declared order: X, gamma, beta, eps. Gives {"output",
// "batch_mean", "batch_var"} finished, or a rejection.
Result<RuntimeValue> ml_batch_norm_forward(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& eps = args[3];

    const RuntimeValue M = TRY(read_matrix("X", args[0], 2, 1));
    const RuntimeValue gamma = TRY(read_number_vector("gamma", args[1], 1));
    const RuntimeValue beta = TRY(read_number_vector("beta", args[2], 1));
    const float_buffers::FloatMatrix X = float_buffers::float_matrix_of(M);
    const std::vector<double> gamma_floats = shortcuts::floats_of(gamma);
    const std::vector<double> beta_floats = shortcuts::floats_of(beta);
    TRY_STATUS(ensure(gamma_floats.size() == X.columns && beta_floats.size() == X.columns,
                      "gamma and beta need one entry per column (feature) of X"));
    TRY_STATUS(require_finite("eps", eps));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), eps)), "eps must be >= 0"));

    // eps is an Int, a BigInt or a finite Float of at least 0: its exact
    // value is a double when converting it back gives the same number.
    namespace impl = ml_batch_norm_forward_impl;
    if (const std::optional<double> eps_double = impl::batch_norm_exact_double(eps)) {
        if (std::optional<RuntimeValue> outputs = impl::batch_norm_outputs(X, gamma_floats, beta_floats, *eps_double)) {
            // The runtime's steps of the Fraction road, so that the count does
            // not depend on the road: per feature the two sums of n, their
            // divisions, n differences, the shift by eps and its test; four
            // per output entry.
            const std::uint64_t entries = X.rows * X.columns;
            TRY_STATUS(zv::work_steps(3 * entries + 4 * X.columns + 4 * entries));
            return finalise_outputs(*outputs);
        }
    }
    return finalise_outputs(TRY(impl::batch_norm_fraction_outputs(
        {.rows = shortcuts::items_of(M),
         .gamma = shortcuts::items_of(gamma),
         .beta = shortcuts::items_of(beta),
         .eps = eps})));
}

DispatchEntry ml_batch_norm_forward_entry() {
    return {.key = "ml_batch_norm_forward",
            .computation = &ml_batch_norm_forward,
            .inputs = {"X", "gamma", "beta", "eps"}};
}

}  // namespace orbista
