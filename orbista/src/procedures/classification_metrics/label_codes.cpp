// The labels of the multi-class metrics as positions among their classes.
#include "label_codes.hpp"

#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include "balanced_classes.hpp"
#include "native_columns.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista::label_codes {

using zv::Result;
using zv::RuntimeValue;

namespace label_codes_impl {

// Labels of 64-bit Ints: the classes sorted and deduplicated as numbers, the
// positions found by binary search.
LabelCodes code_ints(const std::vector<std::int64_t>& truth, const std::vector<std::int64_t>& predicted,
                     bool classes_from_both) {
    // For truth {3, 1, 3} and predicted {2}, the classes come out as {1, 2, 3} from both lists, or
    // as {1, 3} from the truth alone.
    std::vector<std::int64_t> classes(truth.begin(), truth.end());
    if (classes_from_both) classes.insert(classes.end(), predicted.begin(), predicted.end());
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    // This lower_bound lookup gives a miss classes.size(). With classes {1, 3}, label 2 lands on
    // 3, which differs, so its code is 2.
    const auto position = [&](std::int64_t label) {
        const auto at = std::lower_bound(classes.begin(), classes.end(), label);
        return at != classes.end() && *at == label ? static_cast<std::size_t>(at - classes.begin()) : classes.size();
    };
    LabelCodes codes;
    codes.classes.reserve(classes.size());
    for (const std::int64_t c : classes) codes.classes.push_back(zv::int_value(c));
    codes.truth.reserve(truth.size());
    codes.predicted.reserve(predicted.size());
    // Every label of each list is coded, not just those within the shorter list's length.
    for (const std::int64_t label : truth) codes.truth.push_back(position(label));
    for (const std::int64_t label : predicted) codes.predicted.push_back(position(label));
    return codes;
}

// Any other labels (a BigInt among them): the classes as the runtime sorts
// them, positions by the runtime's equality.
Result<LabelCodes> code_values(const RuntimeValue& y_true, const RuntimeValue& y_pred, RuntimeValue classes) {
    LabelCodes codes;
    codes.classes = TRY(zv::iterate_value(classes));
    const std::vector<RuntimeValue> truth = TRY(zv::iterate_value(y_true));
    const std::vector<RuntimeValue> predicted = TRY(zv::iterate_value(y_pred));
    // The linear scan with the runtime's equality costs up to k comparisons per label. A label
    // equal to no class gets classes.size().
    const auto position = [&](const RuntimeValue& label) {
        std::size_t at = 0;
        while (at < codes.classes.size() && !zv::values_equal(codes.classes[at], label)) ++at;
        return at;
    };
    for (const RuntimeValue& label : truth) codes.truth.push_back(position(label));
    for (const RuntimeValue& label : predicted) codes.predicted.push_back(position(label));
    return codes;
}

Result<LabelCodes> code_labels(const RuntimeValue& y_true, const RuntimeValue& y_pred, bool classes_from_both) {
    const auto truth = native_columns::int_column(y_true);
    const auto predicted = native_columns::int_column(y_pred);
    // The machine-integer path runs only when both lists are all Int. Otherwise the classes come
    // from the runtime, by the union of both lists or by the true labels alone.
    if (truth && predicted) return code_ints(*truth, *predicted, classes_from_both);
    RuntimeValue classes = classes_from_both ? TRY(label_union(zv::tuple_value({y_true, y_pred})))
                                             : TRY(balanced_classes::balanced_sorted_classes(y_true));
    return code_values(y_true, y_pred, std::move(classes));
}

}  // namespace label_codes_impl

Result<LabelCodes> code_by_union(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    return label_codes_impl::code_labels(y_true, y_pred, true);
}

Result<LabelCodes> code_by_truth(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    return label_codes_impl::code_labels(y_true, y_pred, false);
}

ClassTallies class_tallies(const LabelCodes& codes) {
    const std::size_t k = codes.class_count();
    // One slot past the classes takes the labels outside them.
    ClassTallies tallies{std::vector<std::int64_t>(k + 1, 0), std::vector<std::int64_t>(k + 1, 0),
                         std::vector<std::int64_t>(k + 1, 0)};
    const std::size_t pairs = std::min(codes.truth.size(), codes.predicted.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        // A pair whose labels are both outside the classes is equal at code k and lands in the
        // discarded slot.
        if (codes.truth[i] == codes.predicted[i]) ++tallies.hits[codes.truth[i]];
    }
    for (const std::size_t p : codes.predicted) ++tallies.predicted[p];
    for (const std::size_t t : codes.truth) ++tallies.support[t];
    tallies.hits.resize(k);
    tallies.predicted.resize(k);
    tallies.support.resize(k);
    return tallies;
}

std::uint64_t per_class_score_steps(const ClassTallies& tallies) {
    std::uint64_t steps = 0;
    for (std::size_t c = 0; c < tallies.hits.size(); ++c) {
        // All tallies are non-negative, so the cast keeps their value. For example, a class with
        // hit 1, predicted 1 and support 1 costs 3 + 4 = 7 steps.
        steps += static_cast<std::uint64_t>(tallies.hits[c] + tallies.predicted[c] + tallies.support[c]);
        steps += tallies.hits[c] > 0 ? 4 : 1;
    }
    return steps;
}

std::vector<std::vector<std::int64_t>> confusion_counts(const LabelCodes& codes) {
    const std::size_t k = codes.class_count();
    std::vector<std::vector<std::int64_t>> counts(k, std::vector<std::int64_t>(k, 0));
    const std::size_t pairs = std::min(codes.truth.size(), codes.predicted.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        // There is no extra slot here, so any pair with either label outside the classes is
        // skipped by this test.
        if (codes.truth[i] < k && codes.predicted[i] < k) ++counts[codes.truth[i]][codes.predicted[i]];
    }
    return counts;
}

}  // namespace orbista::label_codes
