// The normaliser of a mutual information by the entropies of its two
// labellings.
#include "entropy_normaliser.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> entropy_normaliser(const RuntimeValue& method, const RuntimeValue& h_a, const RuntimeValue& h_b) {
    const std::array<RuntimeValue, 2> both{h_a, h_b};
    const RuntimeValue normalisers = shortcuts::named_dict({
        {"arithmetic", TRY(zv::value_truediv(TRY(zv::value_add(h_a, h_b)), zv::int_value(2)))},
        {"geometric", TRY(zv::math_call("sqrt", TRY(zv::value_mul(h_a, h_b))))},
        {"min", TRY(zv::value_min_max(both, false))},
        {"max", TRY(zv::value_min_max(both, true))},
    });
    return zv::value_getitem(normalisers, method);
}

}  // namespace orbista
