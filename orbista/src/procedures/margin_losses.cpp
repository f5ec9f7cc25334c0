// Margin losses. The hinge losses take every decision value at the exact
// rational value of its double, so a score of exactly 1 for a label +1 is no
// violation and the means are exact until the outputs are finished; the
// triplet loss measures its Euclidean distances in doubles with fsum.
#include <orbista/procedures/margin_losses.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// max(Fraction(0), x) with the zero first, so a tie gives the zero.
Result<RuntimeValue> margin_clipped(const RuntimeValue& x) {
    // The zero is a Fraction and stands first, so a clipped loss is still a Fraction and a tie at
    // zero returns that zero: label +1 with score 2.0 gives 1 − 2 = −1, which clips to
    // Fraction(0).
    const std::array<RuntimeValue, 2> pair{TRY(zv::value_fraction(zv::int_value(0))), x};
    return zv::value_min_max(pair, true);
}

// sum(values) from the integer 0 (exact for Fractions), divided by n.
Result<RuntimeValue> margin_mean(std::vector<RuntimeValue> values, const RuntimeValue& n) {
    // Summing Fractions from the integer 0 and then dividing keeps the mean exact. Losses 0, 1/2
    // and 3 over n = 3 give (7/2)/3 = 7/6.
    return zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(values)))), n);
}

// sqrt(fsum((x_i − y_i) ** 2)). A square or a sum of squares beyond the
// double range (coordinates differing by more than about 1e154) is a
// property of the input and is refused as such, not answered as a defect.
Result<RuntimeValue> margin_euclidean_distance(const std::vector<RuntimeValue>& xs, const std::vector<RuntimeValue>& ys) {
    // An Overflow from a square or from the total becomes this input rejection. Any other failure
    // propagates through TRY unchanged.
    static constexpr std::string_view kTooFar =
        "a squared distance between the embeddings is too large to represent in floating point";
    std::vector<RuntimeValue> squares;
    // Bounded by both sizes; ml_triplet_loss has already required equal lengths, so every
    // coordinate pair is used.
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        auto square = zv::value_pow(TRY(zv::value_sub(xs[i], ys[i])), zv::int_value(2));
        // The result is tested before it is unwrapped, so that only an Overflow is turned into the
        // refusal and other errors reach the TRY below as they came.
        if (!square && square.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kTooFar));
        squares.push_back(TRY(std::move(square)));
    }
    // Every square can fit and the total still overflow, so the sum is checked on its own. fsum
    // rounds the exact total of the squares once.
    auto total = zv::value_fsum(zv::list_value(std::move(squares)));
    if (!total && total.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kTooFar));
    // Embeddings (3, 4) and (0, 0) give squares 9.0 and 16.0, a total of 25.0 and a distance of
    // 5.0.
    return zv::math_call("sqrt", TRY(std::move(total)));
}

}  // namespace

Result<RuntimeValue> ml_hinge_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y_true", args[0], 1));
    // Every label is tested before the verdict, and before the scores are read.
    const RuntimeValue classes = zv::tuple_value({zv::int_value(-1), zv::int_value(1)});
    // value_contains is called before the && so it runs for every label even after a miss, and an
    // error from any label surfaces ahead of the one verdict.
    bool all_members = true;
    for (const RuntimeValue& label : shortcuts::items_of(y)) {
        all_members = TRY(zv::value_contains(classes, label)) && all_members;
    }
    TRY_STATUS(ensure(all_members, "labels must be -1 or +1"));
    // The scores are read only once the labels have passed, so bad labels are reported before bad
    // scores.
    const RuntimeValue f = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y, f, "y_true", "scores"));
    // Every label is already −1 or +1, so two distinct values mean both classes occur. This also
    // makes n at least 2.
    const RuntimeValue distinct = TRY(zv::set_from_iterable(y));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(distinct)), zv::int_value(2)),
                      "both classes (-1 and +1) must occur"));

    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> scores = shortcuts::items_of(f);
    std::vector<RuntimeValue> losses;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The exact Fraction of the double keeps 1 − y·f exact. Label +1 with score 1.0 gives 0,
        // so no violation; label −1 with score 0.5 gives 1 + 1/2 = 3/2.
        const RuntimeValue exact_score = TRY(to_fraction(scores[i]));
        losses.push_back(TRY(margin_clipped(TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_mul(labels[i], exact_score)))))));
    }
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(losses.size()));

    std::vector<RuntimeValue> squares;
    std::vector<RuntimeValue> violations;
    for (const RuntimeValue& loss : losses) squares.push_back(TRY(zv::value_mul(loss, loss)));
    for (const RuntimeValue& loss : losses) {
        // Only a loss strictly above zero counts, so a score that meets the margin exactly adds
        // nothing.
        if (TRY(zv::value_lt(zv::int_value(0), loss))) violations.push_back(zv::int_value(1));
    }
    const RuntimeValue hinge = TRY(margin_mean(losses, n));
    const RuntimeValue squared_hinge = TRY(margin_mean(std::move(squares), n));
    // Each violation adds an integer 1. With none the empty sum is the integer 0.
    const RuntimeValue n_violations = TRY(zv::value_sum(zv::list_value(std::move(violations))));
    // The means stay exact Fractions until finalise_outputs turns them into results.
    return finalise_outputs(
        shortcuts::named_dict({{"hinge", hinge}, {"squared_hinge", squared_hinge}, {"n_violations", n_violations}}));
}

Result<RuntimeValue> ml_multiclass_hinge_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue X = TRY(read_matrix("D", args[1], 1, 3));
    TRY_STATUS(require_same_length(y, X, "y_true", "the rows of D"));
    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> rows = shortcuts::items_of(X);
    // K, the column count of the first row, bounds the labels and divides the Weston-Watkins sum.
    const RuntimeValue K = TRY(zv::value_len(rows.front()));

    const RuntimeValue one = zv::int_value(1);
    std::vector<RuntimeValue> cs;
    std::vector<RuntimeValue> ww;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const RuntimeValue& label = labels[i];
        bool in_range = TRY(zv::value_le(zv::int_value(0), label));
        // The upper bound is tested only when the lower held. A label outside 0..K−1 is refused
        // before it is used as an index.
        if (in_range) in_range = TRY(zv::value_lt(label, K));
        TRY_STATUS(ensure(in_range, "every label must be a column index of D (0 to K-1)"));

        const std::vector<RuntimeValue> row = shortcuts::items_of(rows[i]);
        // The label itself indexes its row, giving the true class's score as an exact Fraction.
        const RuntimeValue c = TRY(to_fraction(TRY(zv::value_getitem(rows[i], label))));
        std::vector<RuntimeValue> others;
        for (std::size_t j = 0; j < row.size(); ++j) {
            // Column j is skipped when its index equals the label, so the others list holds the K
            // − 1 wrong-class scores.
            if (zv::values_equal(zv::int_value(static_cast<std::int64_t>(j)), label)) continue;
            others.push_back(TRY(to_fraction(row[j])));
        }
        // Crammer-Singer: the hinge against the best wrong class.
        const RuntimeValue others_list = zv::list_value(others);
        const std::array<RuntimeValue, 1> others_argument{others_list};
        const RuntimeValue best_other = TRY(zv::value_min_max(others_argument, true));
        // The row [2, 0.5, 1] with label 1 has c = 1/2 and best other 2, giving 1 − 1/2 + 2 = 5/2.
        cs.push_back(TRY(margin_clipped(TRY(zv::value_add(TRY(zv::value_sub(one, c)), best_other)))));
        // Weston-Watkins: the hinges against every wrong class, summed and
        // divided by K (not K − 1).
        std::vector<RuntimeValue> hinges;
        for (const RuntimeValue& o : others) {
            hinges.push_back(TRY(margin_clipped(TRY(zv::value_add(TRY(zv::value_sub(one, c)), o)))));
        }
        // For the same row the hinges are 5/2 and 3/2, and 4/K = 4/3.
        ww.push_back(TRY(margin_mean(std::move(hinges), K)));
    }
    const RuntimeValue n = TRY(zv::value_len(y));
    const RuntimeValue crammer_singer = TRY(margin_mean(std::move(cs), n));
    const RuntimeValue weston_watkins = TRY(margin_mean(std::move(ww), n));
    return finalise_outputs(
        shortcuts::named_dict({{"crammer_singer", crammer_singer}, {"weston_watkins", weston_watkins}}));
}

Result<RuntimeValue> ml_triplet_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    // The margin is taken as given and is checked only after the three vectors and their lengths.
    const RuntimeValue& margin = args[3];
    const RuntimeValue a = TRY(read_number_vector("anchor", args[0], 1));
    const RuntimeValue p = TRY(read_number_vector("positive", args[1], 1));
    const RuntimeValue n = TRY(read_number_vector("negative", args[2], 1));
    // len(a) == len(p) == len(n), the negative's length looked at only when
    // the first two agree.
    bool same_length = zv::values_equal(TRY(zv::value_len(a)), TRY(zv::value_len(p)));
    if (same_length) same_length = zv::values_equal(TRY(zv::value_len(p)), TRY(zv::value_len(n)));
    TRY_STATUS(ensure(same_length, "anchor, positive and negative must have the same length"));
    // Finiteness is checked before the sign, so a non-finite margin is refused with its own
    // message rather than the >= 0 one.
    TRY_STATUS(require_finite("margin", margin));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), margin)), "the margin must be >= 0"));

    const std::vector<RuntimeValue> anchor = shortcuts::items_of(a);
    const RuntimeValue d_ap = TRY(margin_euclidean_distance(anchor, shortcuts::items_of(p)));
    const RuntimeValue d_an = TRY(margin_euclidean_distance(anchor, shortcuts::items_of(n)));
    // The distances are doubles from sqrt, so this difference and the loss are computed and
    // rounded in floating point, not exactly.
    const RuntimeValue shifted = TRY(zv::value_add(TRY(zv::value_sub(d_ap, d_an)), margin));
    // A float zero first means a tie or a negative shift gives 0.0. d_ap = 3, d_an = 1 and margin
    // 0.5 give 2.5; d_ap = 1, d_an = 3 and margin 1 give 0.0.
    const std::array<RuntimeValue, 2> pair{zv::float_value(0.0), shifted};
    const RuntimeValue loss = TRY(zv::value_min_max(pair, true));
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"d_ap", d_ap}, {"d_an", d_an}}));
}

DispatchEntry ml_hinge_loss_entry() {
    // The inputs name the arguments in the order ml_hinge_loss reads them: labels first, then
    // scores.
    return {.key = "ml_hinge_loss", .computation = &ml_hinge_loss, .inputs = {"y_true", "scores"}};
}

DispatchEntry ml_multiclass_hinge_loss_entry() {
    return {.key = "ml_multiclass_hinge_loss", .computation = &ml_multiclass_hinge_loss, .inputs = {"y_true", "D"}};
}

DispatchEntry ml_triplet_loss_entry() {
    // Four inputs, the margin last, matching the args[3] that ml_triplet_loss reads.
    return {.key = "ml_triplet_loss",
            .computation = &ml_triplet_loss,
            .inputs = {"anchor", "positive", "negative", "margin"}};
}

// Each checked variant builds its dispatch entry and passes it to run_checked with the caller's
// first result and argument map.
zv::NativeResult ml_hinge_loss_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_hinge_loss_entry(), std::move(first), args);
}

zv::NativeResult ml_multiclass_hinge_loss_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_multiclass_hinge_loss_entry(), std::move(first), args);
}

zv::NativeResult ml_triplet_loss_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_triplet_loss_entry(), std::move(first), args);
}

}  // namespace orbista
