// Expected and maximum calibration error over equal-width bins. A
// probability's bin is decided by its exact value, not by a floating-point
// product (with 5 bins 0.6 lies just below 3/5, in bin 2, although 0.6 * 5
// rounds to 3.0), and every mean, weight and gap is an exact Fraction.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "probability_range.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstdint>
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
    const std::array<RuntimeValue, 2> candidates{floor, TRY(zv::value_sub(n_bins, zv::int_value(1)))};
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
