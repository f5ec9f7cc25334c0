// Expected and maximum calibration error over equal-width bins. A
// probability's bin is decided by its exact value, not by a floating-point
// product (with 5 bins 0.6 lies just below 3/5, in bin 2, although 0.6 * 5
// rounds to 3.0), and every mean, weight and gap is exact. A bin of n_b
// samples with labels summing to Y and probabilities to S has the weight
// n_b / n and the gap |Y - S| / n_b, so the error is Σ |Y - S| / n: with the
// probabilities as integers over one power of two, an integer sum rounded once.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "native_columns.hpp"
#include "probability_range.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/py/work_budget.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_expected_calibration_error_impl {

// 1 <= n_bins, and only then n_bins <= 100.
Result<bool> calibration_bin_count_in_range(const RuntimeValue& n_bins) {
    if (!TRY(zv::value_le(zv::int_value(1), n_bins))) return false;
    return zv::value_le(n_bins, zv::int_value(100));
}

// min(floor(x * n_bins), n_bins - 1): x = 1 falls into the last bin.
Result<RuntimeValue> calibration_bin_of(const RuntimeValue& x, const RuntimeValue& n_bins) {
    const RuntimeValue floor = TRY(zv::value_int(TRY(zv::math_call("floor", TRY(zv::value_mul(x, n_bins))))));
    // The last bin is computed before the array: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue last_bin = TRY(zv::value_sub(n_bins, zv::int_value(1)));
    const std::array<RuntimeValue, 2> candidates{floor, std::move(last_bin)};
    return zv::value_min_max(candidates, false);
}

// (weight, gap) of one non-empty bin of (label, exact probability) pairs.
Result<std::pair<RuntimeValue, RuntimeValue>> calibration_bin_row(const RuntimeValue& members, const RuntimeValue& n) {
    std::vector<RuntimeValue> labels;
    std::vector<RuntimeValue> probabilities;
    for (const RuntimeValue& member : shortcuts::items_of(members)) {
        labels.push_back(member.tuple_cell().items[0]);
        probabilities.push_back(member.tuple_cell().items[1]);
    }
    const RuntimeValue n_b = TRY(zv::value_len(members));
    const RuntimeValue accuracy = TRY(zv::value_fraction(TRY(zv::value_sum(zv::list_value(std::move(labels)))), n_b));
    const RuntimeValue confidence =
        TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(probabilities)))), n_b));
    const RuntimeValue weight = TRY(zv::value_fraction(n_b, n));
    const RuntimeValue gap = TRY(zv::value_abs(TRY(zv::value_sub(accuracy, confidence))));
    return std::pair{weight, gap};
}

// min(floor(x * n_bins), n_bins - 1) of a double 0 <= x <= 1 from its exact
// value m * 2^q: (m * n_bins) >> -q, in 128 bits.
std::int64_t exact_bin_of(double x, std::int64_t n_bins) {
    if (x == 0.0) return 0;
    int e = 0;
    const double f = std::frexp(x, &e);
    const auto m = static_cast<std::int64_t>(std::ldexp(f, std::numeric_limits<double>::digits));
    const int q = e - std::numeric_limits<double>::digits;
    const unsigned __int128 product = static_cast<unsigned __int128>(m) * static_cast<std::uint64_t>(n_bins);
    std::int64_t bin = 0;
    if (q >= 0)
        bin = n_bins;  // x is 1 or more
    else if (q > -128)
        bin = static_cast<std::int64_t>(product >> -q);
    return bin < n_bins - 1 ? bin : n_bins - 1;
}

// The error outputs for an Int count of bins. The steps counted are those of
// the same work on Fractions: per sample the product, the n_bins - 1 and the
// min; per bin the two sums, a division and a subtraction, then the weighting
// product and the addition of the error's sum; the comparisons of the max.
Result<RuntimeValue> calibration_errors(const std::vector<std::int64_t>& labels, const std::vector<double>& p,
                                        std::int64_t n_bins) {
    const std::size_t n = labels.size();
    std::vector<std::size_t> members(static_cast<std::size_t>(n_bins), 0);
    std::vector<std::int64_t> hits(static_cast<std::size_t>(n_bins), 0);
    std::vector<std::int64_t> bin_of(n);
    for (std::size_t i = 0; i < n; ++i) {
        bin_of[i] = exact_bin_of(p[i], n_bins);
        ++members[static_cast<std::size_t>(bin_of[i])];
        hits[static_cast<std::size_t>(bin_of[i])] += labels[i];
    }
    std::size_t nonempty = 0;
    for (const std::size_t count : members) nonempty += count > 0 ? 1 : 0;
    TRY_STATUS(zv::work_steps(5 * static_cast<std::uint64_t>(n) + 5 * static_cast<std::uint64_t>(nonempty) - 1));

    // p_i = D_i 2^e with e <= 0, so Y 2^-e - Σ D_i is the bin's gap times
    // n_b 2^-e, an integer.
    const BinaryScaled scaled = binary_scaled(p);
    std::vector<zv::BigInteger> gaps(static_cast<std::size_t>(n_bins));
    for (std::size_t b = 0; b < gaps.size(); ++b) {
        gaps[b] = zv::bigint_from_i64(hits[b]);
        gaps[b] <<= static_cast<mp_bitcnt_t>(-scaled.exponent);
    }
    for (std::size_t i = 0; i < n; ++i) gaps[static_cast<std::size_t>(bin_of[i])] -= scaled.digits[i];
    zv::BigInteger total = 0;
    std::size_t worst = 0;
    bool any = false;
    for (std::size_t b = 0; b < gaps.size(); ++b) {
        if (members[b] == 0) continue;
        gaps[b] = abs(gaps[b]);
        total += gaps[b];
        // Only a strictly larger gap replaces the largest so far.
        if (!any || gaps[worst] * members[b] < gaps[b] * members[worst]) worst = b;
        any = true;
    }
    const double ece = scaled_ratio_to_double(total, scaled.exponent, zv::bigint_from_u64(n));
    const double mce = scaled_ratio_to_double(gaps[worst], scaled.exponent, zv::bigint_from_u64(members[worst]));
    return finalise_outputs(shortcuts::named_dict({{"ece", zv::float_value(ece)},
                                                   {"mce", zv::float_value(mce)},
                                                   {"n_nonempty_bins", zv::int_value(static_cast<std::int64_t>(nonempty))}}));
}

}  // namespace ml_expected_calibration_error_impl

// Inputs: y_true (0/1 labels), p (probabilities in [0, 1]), n_bins (1 to
// 100). Gives {"ece", "mce", "n_nonempty_bins"}.
Result<RuntimeValue> ml_expected_calibration_error(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue labels = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue probabilities = TRY(read_number_vector("p", args[1], 1));
    const RuntimeValue& n_bins = args[2];
    TRY_STATUS(require_same_length(labels, probabilities, "y_true", "p"));

    // Every probability is compared before the one test.
    bool all_in_range = true;
    for (const RuntimeValue& q : shortcuts::items_of(probabilities)) {
        if (!TRY(probability_range::in_closed_unit_interval(q))) all_in_range = false;
    }
    TRY_STATUS(ensure(all_in_range, "probabilities must lie between 0 and 1"));
    TRY_STATUS(ensure(TRY(ml_expected_calibration_error_impl::calibration_bin_count_in_range(n_bins)),
                      "n_bins must be between 1 and 100"));
    if (n_bins.is(zv::ValueKind::Int)) {
        const auto native_labels = native_columns::int_column(labels);
        const auto native_p = native_columns::float_column(probabilities);
        if (native_labels && native_p) {
            return ml_expected_calibration_error_impl::calibration_errors(*native_labels, *native_p, n_bins.as_int());
        }
    }

    // Any other count of bins (a Float or a Bool) is multiplied and compared
    // as the runtime does.
    // Bin index -> list of (label, exact probability), bins created when met.
    const RuntimeValue bins = zv::dict_value({});
    const std::array<RuntimeValue, 2> columns{labels, probabilities};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const RuntimeValue& t = pair.tuple_cell().items[0];
        const RuntimeValue x = TRY(to_fraction(pair.tuple_cell().items[1]));
        const RuntimeValue b = TRY(ml_expected_calibration_error_impl::calibration_bin_of(x, n_bins));
        const RuntimeValue members = TRY(zv::call_method(bins, "setdefault", {b, zv::list_value({})}));
        TRY(zv::call_method(members, "append", {zv::tuple_value({t, x})}));
    }

    const RuntimeValue n = TRY(zv::value_len(labels));
    std::vector<RuntimeValue> weighted_gaps;
    std::vector<RuntimeValue> gaps;
    // Sorting the (index, members) items compares the distinct indices only.
    const RuntimeValue items = TRY(zv::value_sorted(TRY(zv::call_method(bins, "items", {})), false));
    for (const RuntimeValue& item : shortcuts::items_of(items)) {
        const auto [weight, gap] =
            TRY(ml_expected_calibration_error_impl::calibration_bin_row(item.tuple_cell().items[1], n));
        weighted_gaps.push_back(TRY(zv::value_mul(weight, gap)));
        gaps.push_back(gap);
    }
    const RuntimeValue n_nonempty = zv::int_value(static_cast<std::int64_t>(gaps.size()));
    const RuntimeValue ece = TRY(zv::value_sum(zv::list_value(std::move(weighted_gaps))));
    const std::array<RuntimeValue, 1> all_gaps{zv::list_value(std::move(gaps))};
    const RuntimeValue mce = TRY(zv::value_min_max(all_gaps, true));
    return finalise_outputs(shortcuts::named_dict({{"ece", ece}, {"mce", mce}, {"n_nonempty_bins", n_nonempty}}));
}

DispatchEntry ml_expected_calibration_error_entry() {
    return {.key = "ml_expected_calibration_error",
            .computation = &ml_expected_calibration_error,
            .inputs = {"y_true", "p", "n_bins"}};
}

}  // namespace orbista
