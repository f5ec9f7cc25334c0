// Divergences of two discrete distributions p and q: KL(p || q), KL(q || p),
// the Jensen-Shannon divergence through the midpoint distribution, the
// cross-entropy H(p, q) and the entropy H(p). Every value is summed in nats
// and divided by the unit's logarithm.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/value_call.hpp>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_kl_divergence_discrete_impl {

Result<RuntimeValue> divergences_call(const RuntimeValue& function, const RuntimeValue& a, const RuntimeValue& b) {
    const std::array<RuntimeValue, 2> operands{a, b};
    return zv::value_call(function, operands);
}

// -sum a_i · log(b_i) over the pairs in order, in nats (negated, not divided).
Result<RuntimeValue> divergences_negated_log_sum(const std::vector<RuntimeValue>& a,
                                                 const std::vector<RuntimeValue>& b) {
    std::vector<RuntimeValue> terms;
    const std::size_t pairs = a.size() < b.size() ? a.size() : b.size();
    terms.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) terms.push_back(TRY(zv::value_mul(a[i], TRY(zv::math_call("log", b[i])))));
    return zv::value_neg(TRY(zv::value_fsum(zv::list_value(std::move(terms)))));
}

}  // namespace ml_kl_divergence_discrete_impl

// Inputs in declared order: p, q, unit. Gives {"kl_pq", "kl_qp", "js_divergence", "cross_entropy", "entropy_p"}
// finished, or a rejection.
Result<RuntimeValue> ml_kl_divergence_discrete(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue p = TRY(read_distribution("p", args[0]));
    const RuntimeValue q = TRY(read_distribution("q", args[1]));
    TRY_STATUS(require_same_length(p, q, "p", "q"));
    const RuntimeValue divisor = TRY(log_in_unit(args[2]));
    const RuntimeValue kl_in_unit = make_kl_in_unit(divisor);

    const std::vector<RuntimeValue> ps = shortcuts::items_of(p);
    const std::vector<RuntimeValue> qs = shortcuts::items_of(q);
    std::vector<RuntimeValue> midpoint;
    midpoint.reserve(ps.size());
    for (std::size_t i = 0; i < ps.size() && i < qs.size(); ++i)
        midpoint.push_back(TRY(zv::value_truediv(TRY(zv::value_add(ps[i], qs[i])), zv::int_value(2))));
    const RuntimeValue m = zv::list_value(std::move(midpoint));

    const RuntimeValue kl_pq = TRY(ml_kl_divergence_discrete_impl::divergences_call(kl_in_unit, p, q));
    const RuntimeValue kl_qp = TRY(ml_kl_divergence_discrete_impl::divergences_call(kl_in_unit, q, p));
    const RuntimeValue js = TRY(
        zv::value_truediv(TRY(zv::value_add(TRY(ml_kl_divergence_discrete_impl::divergences_call(kl_in_unit, p, m)),
                                            TRY(ml_kl_divergence_discrete_impl::divergences_call(kl_in_unit, q, m)))),
                          zv::int_value(2)));
    const RuntimeValue cross_entropy =
        TRY(zv::value_truediv(TRY(ml_kl_divergence_discrete_impl::divergences_negated_log_sum(ps, qs)), divisor));
    const RuntimeValue entropy_p =
        TRY(zv::value_truediv(TRY(ml_kl_divergence_discrete_impl::divergences_negated_log_sum(ps, ps)), divisor));
    return finalise_outputs(shortcuts::named_dict({{"kl_pq", kl_pq},
                                                   {"kl_qp", kl_qp},
                                                   {"js_divergence", js},
                                                   {"cross_entropy", cross_entropy},
                                                   {"entropy_p", entropy_p}}));
}

DispatchEntry ml_kl_divergence_discrete_entry() {
    return {.key = "ml_kl_divergence_discrete", .computation = &ml_kl_divergence_discrete, .inputs = {"p", "q", "unit"}};
}

}  // namespace orbista
