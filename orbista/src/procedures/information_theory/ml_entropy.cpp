// Shannon entropy of one distribution in a chosen unit, with its perplexity
// exp(H), the largest entropy log K of K outcomes and the normalised entropy
// H / log K.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: p, unit. Gives {"entropy", "perplexity", "max_entropy", "normalized_entropy"} finished, or
// a rejection.
Result<RuntimeValue> ml_entropy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue p = TRY(read_number_vector("p", args[0], 1));
    const RuntimeValue zero = zv::int_value(0);
    bool non_negative = true;
    for (const RuntimeValue& x : shortcuts::items_of(p)) {
        if (!TRY(zv::value_le(zero, x))) {
            non_negative = false;
            break;
        }
    }
    TRY_STATUS(ensure(non_negative, "probabilities must be >= 0"));
    const char* const bad_total = "the probabilities must sum to 1";
    auto total = zv::value_fsum(p);
    // Entries whose partial sums leave the double range cannot sum to 1: the
    // same rejection, not a defect.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, bad_total));
    const RuntimeValue miss = TRY(zv::value_abs(TRY(zv::value_sub(TRY(std::move(total)), zv::int_value(1)))));
    TRY_STATUS(ensure(TRY(zv::value_le(miss, zv::float_value(1e-9))), bad_total));

    const RuntimeValue h = TRY(distribution_entropy(p));
    const RuntimeValue k = TRY(zv::value_len(p));
    const RuntimeValue divisor = TRY(log_in_unit(args[1]));
    const RuntimeValue log_k = TRY(zv::math_call("log", k));
    RuntimeValue normalized = zv::float_value(0.0);
    if (TRY(zv::value_lt(zv::int_value(1), k))) normalized = TRY(zv::value_truediv(h, log_k));
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue entropy = TRY(zv::value_truediv(h, divisor));
    RuntimeValue perplexity = TRY(zv::math_call("exp", h));
    RuntimeValue max_entropy = TRY(zv::value_truediv(log_k, divisor));
    return finalise_outputs(shortcuts::named_dict({
        {"entropy", std::move(entropy)},
        {"perplexity", std::move(perplexity)},
        {"max_entropy", std::move(max_entropy)},
        {"normalized_entropy", normalized},
    }));
}

DispatchEntry ml_entropy_entry() {
    return {.key = "ml_entropy", .computation = &ml_entropy, .inputs = {"p", "unit"}};
}

}  // namespace orbista
