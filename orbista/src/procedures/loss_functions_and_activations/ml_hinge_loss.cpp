// The hinge loss. Every decision value is taken at the exact rational value
// of its double, so a score of exactly 1 for a label +1 is no violation and
// the mean is exact until the outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_scaled.hpp>

#include "margin_terms.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_hinge_loss_impl {

// The losses on the Fractions of the scores.
Result<RuntimeValue> hinge_fractions(const std::vector<RuntimeValue>& labels, const std::vector<RuntimeValue>& scores) {
    std::vector<RuntimeValue> losses;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const RuntimeValue exact_score = TRY(to_fraction(scores[i]));
        losses.push_back(TRY(margin_terms::margin_clipped(
            TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_mul(labels[i], exact_score)))))));
    }
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(losses.size()));

    std::vector<RuntimeValue> squares;
    std::vector<RuntimeValue> violations;
    for (const RuntimeValue& loss : losses) squares.push_back(TRY(zv::value_mul(loss, loss)));
    for (const RuntimeValue& loss : losses) {
        if (TRY(zv::value_lt(zv::int_value(0), loss))) violations.push_back(zv::int_value(1));
    }
    const RuntimeValue hinge = TRY(margin_terms::margin_mean(losses, n));
    const RuntimeValue squared_hinge = TRY(margin_terms::margin_mean(std::move(squares), n));
    const RuntimeValue n_violations = TRY(zv::value_sum(zv::list_value(std::move(violations))));
    return shortcuts::named_dict({{"hinge", hinge}, {"squared_hinge", squared_hinge}, {"n_violations", n_violations}});
}

// The same exact values with every score an integer over one power of two:
// the losses max(0, 1 - y s) as integers, their sum and the sum of their
// squares in 128 bits, each mean rounded once as the Fractions' means round
// when finished. Nothing when a digit or a sum does not fit; the work
// limit's error when the steps pass it. The runtime's
// steps are counted as the Fractions take them: three per loss, one per
// square and per violation test, the two sums of n and their divisions, and
// one per violation counted.
std::optional<Result<RuntimeValue>> hinge_words(const std::vector<RuntimeValue>& labels, const RuntimeValue& scores) {
    const std::optional<margin_terms::MarginWords> words = margin_terms::margin_words(shortcuts::floats_of(scores));
    if (!words) return std::nullopt;
    const std::size_t n = labels.size();
    __int128 total = 0;
    __int128 squares = 0;
    std::uint64_t violations = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t digit = words->digits[i];
        // Every label is -1 or +1 here; the loss is below 2^62 in magnitude.
        const __int128 margin = labels[i].as_int() < 0 ? static_cast<__int128>(words->one) + digit
                                                       : static_cast<__int128>(words->one) - digit;
        if (margin <= 0) continue;
        ++violations;
        __int128 square = 0;
        if (__builtin_mul_overflow(margin, margin, &square) || __builtin_add_overflow(squares, square, &squares) ||
            __builtin_add_overflow(total, margin, &total))
            return std::nullopt;
    }
    if (zv::Status paid = zv::work_steps(7 * n + 2 + violations); !paid) {
        return Result<RuntimeValue>(std::unexpected(paid.error()));
    }
    const auto count = static_cast<unsigned __int128>(n);
    return shortcuts::named_dict(
        {{"hinge", zv::float_value(word_scaled_ratio_to_double(total, words->exponent, count))},
         {"squared_hinge", zv::float_value(word_scaled_ratio_to_double(squares, 2 * words->exponent, count))},
         {"n_violations", zv::int_value(static_cast<std::int64_t>(violations))}});
}

}  // namespace ml_hinge_loss_impl

// Inputs: y_true (labels -1 or +1, both present), scores. Gives {"hinge",
// "squared_hinge", "n_violations"}.
Result<RuntimeValue> ml_hinge_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y_true", args[0], 1));
    // Every label is tested before the verdict, and before the scores are read.
    const RuntimeValue classes = zv::tuple_value({zv::int_value(-1), zv::int_value(1)});
    bool all_members = true;
    for (const RuntimeValue& label : shortcuts::items_of(y)) {
        all_members = TRY(zv::value_contains(classes, label)) && all_members;
    }
    TRY_STATUS(ensure(all_members, "labels must be -1 or +1"));
    const RuntimeValue f = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y, f, "y_true", "scores"));
    const RuntimeValue distinct = TRY(zv::set_from_iterable(y));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(distinct)), zv::int_value(2)),
                      "both classes (-1 and +1) must occur"));

    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> scores = shortcuts::items_of(f);
    if (std::optional<Result<RuntimeValue>> losses = ml_hinge_loss_impl::hinge_words(labels, f)) {
        return finalise_outputs(TRY(std::move(*losses)));
    }
    return finalise_outputs(TRY(ml_hinge_loss_impl::hinge_fractions(labels, scores)));
}

DispatchEntry ml_hinge_loss_entry() {
    return {.key = "ml_hinge_loss", .computation = &ml_hinge_loss, .inputs = {"y_true", "scores"}};
}

}  // namespace orbista
