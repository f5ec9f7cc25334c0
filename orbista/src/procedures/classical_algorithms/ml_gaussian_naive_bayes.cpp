// Gaussian naive Bayes. Means and variances are exact rationals of the stored
// doubles (integers over one common power of two rather than runtime
// Fractions), so that the zero-variance test is exact and a class whose values
// only look equal in decimal is not mistaken for a constant one; the log
// densities are then formed in floats, one term per feature added to the log
// prior in feature order.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/work_budget.hpp>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_gaussian_naive_bayes_impl {

// The training rows (as doubles) whose label equals the class, in row order.
std::vector<const std::vector<double>*> gaussian_class_rows(const std::vector<std::vector<double>>& rows,
                                                           const std::vector<RuntimeValue>& labels,
                                                           const RuntimeValue& label) {
    std::vector<const std::vector<double>*> selected;
    for (std::size_t i = 0; i < rows.size() && i < labels.size(); ++i) {
        if (zv::values_equal(labels[i], label)) selected.push_back(&rows[i]);
    }
    return selected;
}

// log(x) as the math module gives it: the C library's logarithm for a
// positive argument, the module's own failure otherwise.
Result<double> gaussian_log(double x) {
    if (x > 0.0) return std::log(x);
    return TRY(zv::math_call("log", zv::float_value(x))).as_float();
}

// The exact sums of one feature of a class and the query q, as integers
// A_i and Q over one power of two 2^e: with S = sum A over the m values, the
// spread m sum A^2 - S^2 and the squared deviation (Q m - S)^2. Both are over
// m^2 2^(-2e): the population variance and the squared deviation of q from
// the mean. Held in 128 bits when the digits allow, as big integers
// otherwise.
struct GaussianSums {
    __int128 word_spread = 0;
    __int128 word_deviation = 0;
    zv::BigInteger spread;
    zv::BigInteger deviation;
    long exponent = 0;
    bool in_words = false;

    bool spread_positive() const { return in_words ? word_spread > 0 : sgn(spread) > 0; }

    // The spread or the squared deviation over m^2 2^(-2e), rounded once.
    double spread_ratio(unsigned long m) const {
        return in_words ? word_scaled_ratio_to_double(word_spread, exponent, static_cast<unsigned __int128>(m) * m)
                        : scaled_ratio_to_double(spread, exponent, zv::BigInteger(m) * m);
    }
    double deviation_ratio(unsigned long m) const {
        return in_words ? word_scaled_ratio_to_double(word_deviation, exponent, static_cast<unsigned __int128>(m) * m)
                        : scaled_ratio_to_double(deviation, exponent, zv::BigInteger(m) * m);
    }
};

GaussianSums gaussian_sums(std::span<const double> column_and_query) {
    const std::size_t m = column_and_query.size() - 1;
    // In 128 bits when the digits allow: |Q m - S| < 2 m 2^bits, squared
    // below 2^127.
    if (const std::optional<WordScaled> words = word_scaled(column_and_query, 62)) {
        const int bits = word_scaled_bits(*words) + std::bit_width(m);
        if (2 * bits + 2 <= 127) {
            __int128 sum = 0;
            __int128 square_sum = 0;
            for (std::size_t i = 0; i < m; ++i) {
                sum += words->digits[i];
                square_sum += static_cast<__int128>(words->digits[i]) * words->digits[i];
            }
            const auto count = static_cast<__int128>(m);
            const __int128 deviation = static_cast<__int128>(words->digits[m]) * count - sum;
            GaussianSums sums;
            sums.word_spread = count * square_sum - sum * sum;
            sums.word_deviation = deviation * deviation;
            sums.exponent = 2 * words->exponent;
            sums.in_words = true;
            return sums;
        }
    }
    const BinaryScaled scaled = binary_scaled(column_and_query);
    zv::BigInteger sum = 0;
    zv::BigInteger square_sum = 0;
    for (std::size_t i = 0; i < m; ++i) {
        sum += scaled.digits[i];
        mpz_addmul(square_sum.get_mpz_t(), scaled.digits[i].get_mpz_t(), scaled.digits[i].get_mpz_t());
    }
    const zv::BigInteger count = static_cast<unsigned long>(m);
    zv::BigInteger deviation = scaled.digits[m] * count - sum;
    deviation *= deviation;
    GaussianSums sums;
    sums.spread = count * square_sum - sum * sum;
    sums.deviation = std::move(deviation);
    sums.exponent = 2 * scaled.exponent;
    return sums;
}

// The log density of one feature of a class at the query value:
// (-0.5)·log(2π·vf) − dev / (2·vf) in floats, vf the exact variance and dev
// the exact squared deviation each rounded once to a double; a variance of
// exactly 0 is refused.
Result<double> gaussian_log_density(std::span<const double> column_and_query) {
    const GaussianSums sums = gaussian_sums(column_and_query);
    TRY_STATUS(ensure(sums.spread_positive(),
                      "a feature has zero variance within a class (the Gaussian likelihood is undefined)"));
    const auto m = static_cast<unsigned long>(column_and_query.size() - 1);
    const double variance = sums.spread_ratio(m);
    const double squared = sums.deviation_ratio(m);
    const double normaliser = -0.5 * TRY(gaussian_log(2.0 * std::numbers::pi * variance));
    return normaliser - squared / (2.0 * variance);
}

// log prior + the sum of the feature log densities of one class, added in
// feature order.
Result<double> gaussian_class_score(const std::vector<const std::vector<double>*>& class_rows,
                                          std::size_t sample_count, const std::vector<double>& query) {
    // Both counts are far below 2^53: the double quotient is the true
    // division of the two integers.
    double score = TRY(gaussian_log(static_cast<double>(class_rows.size()) / static_cast<double>(sample_count)));
    std::vector<double> column(class_rows.size() + 1);
    for (std::size_t j = 0; j < query.size(); ++j) {
        TRY_STATUS(zv::work_steps(class_rows.size()));
        for (std::size_t i = 0; i < class_rows.size(); ++i) column[i] = class_rows[i]->at(j);
        column.back() = query[j];
        score += TRY(gaussian_log_density(column));
    }
    return score;
}

}  // namespace ml_gaussian_naive_bayes_impl

// Inputs in declared order: X, y, x. Gives {"prediction", "classes",
// "posteriors"} finished, or a rejection (the naive Bayes input checks, "a
// feature has zero variance within a class (the Gaussian likelihood is
// undefined)", the tie of the posterior step).
Result<RuntimeValue> ml_gaussian_naive_bayes(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const std::vector<RuntimeValue> read = shortcuts::items_of(TRY(naive_bayes_check(args[0], args[1], args[2])));
    std::vector<std::vector<double>> rows;
    for (const RuntimeValue& row : shortcuts::items_of(read[0])) rows.push_back(shortcuts::floats_of(row));
    const std::vector<RuntimeValue> labels = shortcuts::items_of(read[1]);
    const std::vector<double> query = shortcuts::floats_of(read[2]);
    const RuntimeValue& classes = read[3];

    std::vector<double> scores;
    for (const RuntimeValue& label : shortcuts::items_of(classes)) {
        scores.push_back(TRY(ml_gaussian_naive_bayes_impl::gaussian_class_score(
            ml_gaussian_naive_bayes_impl::gaussian_class_rows(rows, labels, label), labels.size(), query)));
    }
    return naive_bayes_posterior(classes, scores);
}

DispatchEntry ml_gaussian_naive_bayes_entry() {
    return {.key = "ml_gaussian_naive_bayes", .computation = &ml_gaussian_naive_bayes, .inputs = {"X", "y", "x"}};
}

}  // namespace orbista
