// The normaliser of a mutual information by the entropies of its two
// labellings.
#include "entropy_normaliser.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> entropy_normaliser(const RuntimeValue& method, const RuntimeValue& h_a, const RuntimeValue& h_b) {
    const std::array<RuntimeValue, 2> both{h_a, h_b};
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue arithmetic = TRY(zv::value_truediv(TRY(zv::value_add(h_a, h_b)), zv::int_value(2)));
    RuntimeValue geometric = TRY(zv::math_call("sqrt", TRY(zv::value_mul(h_a, h_b))));
    RuntimeValue smaller = TRY(zv::value_min_max(both, false));
    RuntimeValue larger = TRY(zv::value_min_max(both, true));
    const RuntimeValue normalisers = shortcuts::named_dict({
        {"arithmetic", std::move(arithmetic)},
        {"geometric", std::move(geometric)},
        {"min", std::move(smaller)},
        {"max", std::move(larger)},
    });
    return zv::value_getitem(normalisers, method);
}

}  // namespace orbista
