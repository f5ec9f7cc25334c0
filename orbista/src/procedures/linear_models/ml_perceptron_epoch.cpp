// One perceptron epoch in exact rational arithmetic: the sign of y·f decides
// an update, and deciding it on rounded floats could count a mistake that the
// stated numbers do not make (or miss one they do).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include "two_class_labels.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using zv::Result;
using zv::RuntimeValue;

namespace ml_perceptron_epoch_impl {

// The epoch's outcome: the new weights and bias as their nearest doubles.
struct WordEpoch {
    std::vector<double> weights;
    double bias = 0.0;
    std::int64_t updates = 0;
};

// The epoch on 128-bit integers over powers of two: the weights over 2^ew,
// the bias over 2^eb and y·f over 2^ef, where every input and update is a
// whole multiple. nullopt when a value does not fit (or a label is not an
// Int ±1): the caller then runs the epoch on Fractions, with the same exact
// values.
std::optional<WordEpoch> word_epoch(const linear_support::Rows& rows, const Row& labels, const RuntimeValue& w_read,
                                    const RuntimeValue& b, const RuntimeValue& lr) {
    constexpr int kDigitBits = 62;
    const std::vector<double> w_floats = shortcuts::floats_of(w_read);
    const std::size_t d = w_floats.size();
    const std::optional<std::vector<double>> xs = linear_support::flat_floats(rows, d);
    if (!xs) return std::nullopt;
    const std::optional<WordScaled> X = word_scaled(*xs, kDigitBits);
    const std::optional<WordScaled> w0 = word_scaled(w_floats, kDigitBits);
    const std::optional<integer_least_squares::WideNumber> b0 = integer_least_squares::wide_scaled_number(b);
    const std::optional<integer_least_squares::WideNumber> rate = integer_least_squares::wide_scaled_number(lr);
    if (!X || !w0 || !b0 || !rate) return std::nullopt;
    const long ew = std::min(w0->exponent, rate->exponent + X->exponent);
    const long eb = std::min(b0->exponent, rate->exponent);
    const long ef = std::min(ew + X->exponent, eb);

    std::vector<__int128> W(w0->digits.begin(), w0->digits.end());
    for (__int128& wj : W) {
        if (!integer_steps::shift_up(wj, w0->exponent - ew)) return std::nullopt;
    }
    __int128 B = b0->digits;
    __int128 bias_step = rate->digits;
    if (!integer_steps::shift_up(B, b0->exponent - eb) || !integer_steps::shift_up(bias_step, rate->exponent - eb)) {
        return std::nullopt;
    }
    WordEpoch epoch;
    const std::size_t samples = std::min(rows.size(), labels.size());
    for (std::size_t i = 0; i < samples; ++i) {
        if (!labels[i].is(zv::ValueKind::Int)) return std::nullopt;
        const std::int64_t label = labels[i].as_int();
        if (label != 1 && label != -1) return std::nullopt;
        const std::int64_t* x = X->digits.data() + i * d;
        __int128 products = 0;
        for (std::size_t j = 0; j < d; ++j) {
            if (!integer_steps::add_product(products, W[j], x[j])) return std::nullopt;
        }
        __int128 bias = B;
        __int128 f = 0;
        if (!integer_steps::shift_up(products, ew + X->exponent - ef) || !integer_steps::shift_up(bias, eb - ef) ||
            __builtin_add_overflow(products, bias, &f)) {
            return std::nullopt;
        }
        if (label * integer_steps::sign_of(f) > 0) continue;
        for (std::size_t j = 0; j < d; ++j) {
            __int128 step = 0;
            if (!integer_steps::add_product(step, rate->digits, label * x[j]) ||
                !integer_steps::shift_up(step, rate->exponent + X->exponent - ew) ||
                __builtin_add_overflow(W[j], step, &W[j])) {
                return std::nullopt;
            }
        }
        if (label > 0 ? __builtin_add_overflow(B, bias_step, &B) : __builtin_sub_overflow(B, bias_step, &B)) {
            return std::nullopt;
        }
        ++epoch.updates;
    }
    epoch.weights.reserve(d);
    for (const __int128 wj : W) epoch.weights.push_back(word_scaled_ratio_to_double(wj, ew, 1));
    epoch.bias = word_scaled_ratio_to_double(B, eb, 1);
    return epoch;
}

}  // namespace ml_perceptron_epoch_impl

// Inputs in declared order: X, y, w, b, lr. Gives {"w_new": [...], "b_new",
// "n_updates": Int} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_perceptron_epoch(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue Xs = TRY(read_matrix("X", args[0], 1, 1));
    const RuntimeValue ys = TRY(read_label_vector("y", args[1], 1));
    TRY_STATUS(
        ensure(zv::values_equal(TRY(zv::value_len(ys)), TRY(zv::value_len(Xs))), "y needs one label per row of X"));
    TRY_STATUS(
        ensure(TRY(two_class_labels::both_classes_occur(ys, zv::tuple_value({zv::int_value(-1), zv::int_value(1)}))),
               "labels must be -1 and +1, both present"));
    const RuntimeValue w_read = TRY(read_number_vector("w", args[2], 1));
    const RuntimeValue first_row = TRY(zv::value_getitem(Xs, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(first_row)), TRY(zv::value_len(w_read))),
                      "w needs one weight per column of X"));
    TRY_STATUS(require_finite("b", args[3]));
    TRY_STATUS(require_finite("lr", args[4]));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), args[4])), "the learning rate must be positive"));

    const Row labels = shortcuts::items_of(ys);
    const linear_support::Rows rows = linear_support::rows_of(Xs);
    if (const std::optional<ml_perceptron_epoch_impl::WordEpoch> epoch =
            ml_perceptron_epoch_impl::word_epoch(rows, labels, w_read, args[3], args[4])) {
        // The work of the epoch on Fractions: per sample the dot product (two
        // steps a pair), the bias, the product with the label and its test;
        // per update as many again (the rate times the label, a product and
        // a sum per weight, the new bias and count). Nothing else can fail
        // on the way, so charging it at once ends where those steps would.
        const std::uint64_t samples = std::min(rows.size(), labels.size());
        const std::uint64_t per_step = 2 * static_cast<std::uint64_t>(epoch->weights.size()) + 3;
        TRY_STATUS(zv::work_steps((samples + static_cast<std::uint64_t>(epoch->updates)) * per_step));
        Row weights;
        weights.reserve(epoch->weights.size());
        for (const double wj : epoch->weights) weights.push_back(zv::float_value(wj));
        return finalise_outputs(shortcuts::named_dict({{"w_new", zv::list_value(std::move(weights))},
                                                       {"b_new", zv::float_value(epoch->bias)},
                                                       {"n_updates", zv::int_value(epoch->updates)}}));
    }

    Row ws = TRY(shortcuts::exact_items(w_read));
    RuntimeValue b = TRY(to_fraction(args[3]));
    const RuntimeValue lr = TRY(to_fraction(args[4]));
    RuntimeValue n_updates = zv::int_value(0);
    const std::size_t samples = std::min(rows.size(), labels.size());
    for (std::size_t i = 0; i < samples; ++i) {
        const Row& x = rows[i];
        const RuntimeValue& label = labels[i];
        const std::size_t terms = std::min(ws.size(), x.size());
        Row exact_x;
        exact_x.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) exact_x.push_back(TRY(to_fraction(x[j])));
        const RuntimeValue f = TRY(zv::value_add(TRY(exact_sums::dot(ws, exact_x)), b));
        if (!TRY(zv::value_le(TRY(zv::value_mul(label, f)), zv::int_value(0)))) continue;

        const RuntimeValue rate_label = TRY(zv::value_mul(lr, label));
        Row updated;
        updated.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) {
            updated.push_back(TRY(zv::value_add(ws[j], TRY(zv::value_mul(rate_label, exact_x[j])))));
        }
        ws = std::move(updated);
        b = TRY(zv::value_iadd(b, rate_label));
        n_updates = TRY(zv::value_iadd(n_updates, zv::int_value(1)));
    }

    return finalise_outputs(
        shortcuts::named_dict({{"w_new", zv::list_value(std::move(ws))}, {"b_new", b}, {"n_updates", n_updates}}));
}

DispatchEntry ml_perceptron_epoch_entry() {
    return {.key = "ml_perceptron_epoch", .computation = &ml_perceptron_epoch, .inputs = {"X", "y", "w", "b", "lr"}};
}

}  // namespace orbista
