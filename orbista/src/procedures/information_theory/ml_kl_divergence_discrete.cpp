// Divergences of two discrete distributions p and q: KL(p || q), KL(q || p),
// the Jensen-Shannon divergence through the midpoint distribution, the
// cross-entropy H(p, q) and the entropy H(p). Every value is summed in nats
// and divided by the unit's logarithm.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/value_call.hpp>
#include <zv/py/work_budget.hpp>

#include <array>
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

// sum a_i · log(a_i / b_i) in nats, each step the runtime's float operation
// and the sum fsum's; nothing where the runtime would fail (a zero divisor,
// a quotient outside log's domain, an fsum error).
std::optional<double> divergences_kl_nats(std::span<const double> a, std::span<const double> b,
                                          std::vector<double>& terms) {
    terms.clear();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (b[i] == 0.0) return std::nullopt;
        const double ratio = a[i] / b[i];
        if (!(ratio > 0.0)) return std::nullopt;
        terms.push_back(a[i] * std::log(ratio));
    }
    const zv::Result<double> sum = exact_sum(terms);
    if (!sum) return std::nullopt;
    return *sum;
}

// -sum a_i · log(b_i) in nats, the same way.
std::optional<double> divergences_negated_log_nats(std::span<const double> a, std::span<const double> b,
                                                   std::vector<double>& terms) {
    terms.clear();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (!(b[i] > 0.0)) return std::nullopt;
        terms.push_back(a[i] * std::log(b[i]));
    }
    const zv::Result<double> sum = exact_sum(terms);
    if (!sum) return std::nullopt;
    return -*sum;
}

// The five values on the doubles of p and q, taking the runtime's float
// operations in its order; nothing where a step would fail, so that the
// runtime's road reports it. The runtime's steps: two per midpoint entry, two
// per pair and one division for each of the four KL sums, two for the JS
// mean, one per pair and one division for each of the two log sums.
std::optional<RuntimeValue> divergences_on_doubles(const RuntimeValue& p, const RuntimeValue& q, double divisor) {
    const std::vector<double> ps = shortcuts::floats_of(p);
    const std::vector<double> qs = shortcuts::floats_of(q);
    std::vector<double> ms(ps.size());
    for (std::size_t i = 0; i < ps.size(); ++i) ms[i] = (ps[i] + qs[i]) / 2.0;
    std::vector<double> terms;
    terms.reserve(ps.size());
    const std::optional<double> pq = divergences_kl_nats(ps, qs, terms);
    const std::optional<double> qp = pq ? divergences_kl_nats(qs, ps, terms) : std::nullopt;
    const std::optional<double> pm = qp ? divergences_kl_nats(ps, ms, terms) : std::nullopt;
    const std::optional<double> qm = pm ? divergences_kl_nats(qs, ms, terms) : std::nullopt;
    const std::optional<double> cross = qm ? divergences_negated_log_nats(ps, qs, terms) : std::nullopt;
    const std::optional<double> entropy = cross ? divergences_negated_log_nats(ps, ps, terms) : std::nullopt;
    if (!entropy) return std::nullopt;
    return shortcuts::named_dict({{"kl_pq", zv::float_value(*pq / divisor)},
                                  {"kl_qp", zv::float_value(*qp / divisor)},
                                  {"js_divergence", zv::float_value((*pm / divisor + *qm / divisor) / 2.0)},
                                  {"cross_entropy", zv::float_value(*cross / divisor)},
                                  {"entropy_p", zv::float_value(*entropy / divisor)}});
}

std::uint64_t divergences_steps(std::size_t count) { return 12 * count + 8; }

}  // namespace ml_kl_divergence_discrete_impl

// Inputs in declared order: p, q, unit. Gives {"kl_pq", "kl_qp", "js_divergence", "cross_entropy", "entropy_p"}
// finished, or a rejection.
Result<RuntimeValue> ml_kl_divergence_discrete(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue p = TRY(read_distribution("p", args[0]));
    const RuntimeValue q = TRY(read_distribution("q", args[1]));
    TRY_STATUS(require_same_length(p, q, "p", "q"));
    const RuntimeValue divisor = TRY(log_in_unit(args[2]));
    // The unit's divisor is a non-zero Float; p and q Floats of equal count.
    if (std::optional<RuntimeValue> values =
            ml_kl_divergence_discrete_impl::divergences_on_doubles(p, q, divisor.as_float())) {
        TRY_STATUS(zv::work_steps(
            ml_kl_divergence_discrete_impl::divergences_steps(p.list_cell().items.size())));
        return finalise_outputs(*values);
    }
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
