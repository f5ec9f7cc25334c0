// sum() and math.fsum(): integers exact, floats compensated or correctly
// rounded.
#include <zv/py/builtins.hpp>

#include "arith_internal.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/exact_partials.hpp>

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace zv {

namespace sums {

bool is_exact_integer(const RuntimeValue& v) { return v.is(ValueKind::Int) || v.is(ValueKind::BigInt); }

// Neumaier's compensated sum of `start` and `xs`, in order.
double compensated_sum(double start, const std::vector<double>& xs) {
    double f = start;
    double c = 0.0;
    for (const double x : xs) {
        const double t = f + x;
        // The smaller operand is the one whose low bits the addition lost.
        if (std::fabs(f) >= std::fabs(x))
            c += (f - t) + x;
        else
            c += (x - t) + f;
        f = t;
    }
    // An infinite or NaN correction only means the sum itself left the
    // finite range; the plain sum already says so.
    if (c != 0.0 && std::isfinite(c)) return f + c;
    return f;
}

}  // namespace sums

Result<RuntimeValue> value_sum(const RuntimeValue& iterable, std::optional<RuntimeValue> start) {
    RuntimeValue total = start ? std::move(*start) : int_value(0);
    const std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));

    std::size_t next = 0;
    while (next < elements.size() && sums::is_exact_integer(total) && is_int_like(elements[next])) {
        total = TRY(value_add(total, elements[next]));
        ++next;
    }
    if (next == elements.size()) return total;

    // The float phase takes the kinds the float rules of the operators take.
    bool all_real = arith::is_float_operand(total);
    for (std::size_t i = next; all_real && i < elements.size(); ++i) all_real = arith::is_float_operand(elements[i]);

    if (all_real) {
        const double first = TRY(value_to_float(total));
        std::vector<double> xs;
        xs.reserve(elements.size() - next);
        for (std::size_t i = next; i < elements.size(); ++i) xs.push_back(TRY(value_to_float(elements[i])));
        return float_value(sums::compensated_sum(first, xs));
    }

    for (std::size_t i = next; i < elements.size(); ++i) total = TRY(value_add(total, elements[i]));
    return total;
}

namespace sums {

// math.fsum's partials in a growing vector.
struct ExactPartials {
    std::vector<double> partials;

    // Adds a finite x; false when a partial sum leaves the double range.
    bool add(double x) {
        const PartialsStep step = fold_into_partials(partials, x);
        partials.resize(step.kept);
        if (!std::isfinite(step.top)) return false;
        // A zero sum adds no partial, so that none of them is ever zero.
        if (step.top != 0.0) partials.push_back(step.top);
        return true;
    }

    double rounded() const { return round_partials(partials); }
};

}  // namespace sums

Result<RuntimeValue> value_fsum(const RuntimeValue& iterable) {
    const std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));
    std::vector<double> xs;
    xs.reserve(elements.size());
    for (const RuntimeValue& element : elements) xs.push_back(TRY(value_to_float(element)));
    return float_value(TRY(fsum_doubles(xs)));
}

Result<double> fsum_doubles(std::span<const double> xs) {
    sums::ExactPartials sum;
    // Infinities and NaNs are summed apart and decide the result alone. As
    // in CPython, one clears the partials so far, and the finite elements
    // after it are still added, so that their own overflow is reported.
    double special_sum = 0.0;
    double infinity_sum = 0.0;
    bool saw_special = false;
    for (const double x : xs) {
        if (!std::isfinite(x)) {
            saw_special = true;
            if (std::isinf(x)) infinity_sum += x;
            special_sum += x;
            sum.partials.clear();
            continue;
        }
        if (!sum.add(x)) return overflow_error();
    }
    if (saw_special) {
        if (std::isnan(infinity_sum)) return value_error("-inf + inf in fsum");
        return special_sum;
    }
    return sum.rounded();
}

}  // namespace zv
