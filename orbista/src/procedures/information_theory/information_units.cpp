// Units of information, the entropy of a probability list and the divergence
// function of the discrete-distribution procedures, all on runtime values.
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> log_in_unit(const RuntimeValue& unit) {
    // The three names give their logarithms directly; anything else meets the
    // dict below and fails as indexing it does.
    if (unit.is(zv::ValueKind::Str)) {
        const std::string& name = unit.as_str();
        if (name == "nats") return zv::float_value(1.0);
        if (name == "bits") return zv::float_value(std::log(2.0));
        if (name == "bans") return zv::float_value(std::log(10.0));
    }
    // Built at each call, as a dict, so that an unknown unit fails exactly as
    // dict indexing does (Key with the unit's repr).
    // The logarithms are computed before the dict: a TRY that returns from
    // inside a braced list would leave the entries already built undestroyed.
    RuntimeValue log_two = TRY(zv::math_call("log", zv::float_value(2.0)));
    RuntimeValue log_ten = TRY(zv::math_call("log", zv::float_value(10.0)));
    const RuntimeValue table = zv::dict_value({
        {zv::str_value("nats"), zv::float_value(1.0)},
        {zv::str_value("bits"), std::move(log_two)},
        {zv::str_value("bans"), std::move(log_ten)},
    });
    return zv::value_getitem(table, unit);
}

Result<RuntimeValue> distribution_entropy(const RuntimeValue& p) {
    const std::vector<RuntimeValue> items = TRY(zv::iterate_value(p));
    const RuntimeValue zero = zv::int_value(0);
    std::vector<RuntimeValue> terms;
    terms.reserve(items.size());
    for (const RuntimeValue& x : items) {
        // 0 log 0 = 0: zero, negative and NaN entries give no term.
        if (!TRY(zv::value_lt(zero, x))) continue;
        terms.push_back(TRY(zv::value_mul(x, TRY(zv::math_call("log", x)))));
    }
    return zv::value_neg(TRY(zv::value_fsum(zv::list_value(std::move(terms)))));
}

Result<RuntimeValue> kl_divergence_in_unit(const RuntimeValue& a, const RuntimeValue& b, const RuntimeValue& divisor) {
    const std::array<RuntimeValue, 2> operands{a, b};
    const RuntimeValue pairs = TRY(zv::value_zip(operands));
    const std::vector<RuntimeValue> items = TRY(zv::iterate_value(pairs));
    std::vector<RuntimeValue> terms;
    terms.reserve(items.size());
    for (const RuntimeValue& pair : items) {
        const RuntimeValue& x = pair.tuple_cell().items[0];
        const RuntimeValue& y = pair.tuple_cell().items[1];
        // One quotient and its logarithm, not log x - log y.
        const RuntimeValue ratio_log = TRY(zv::math_call("log", TRY(zv::value_truediv(x, y))));
        terms.push_back(TRY(zv::value_mul(x, ratio_log)));
    }
    return zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(terms)))), divisor);
}

RuntimeValue make_kl_in_unit(const RuntimeValue& divisor) {
    return zv::function_value([divisor](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        // A missing argument is None, which zip refuses as not iterable.
        const RuntimeValue a = args.size() > 0 ? args[0] : zv::none_value();
        const RuntimeValue b = args.size() > 1 ? args[1] : zv::none_value();
        return kl_divergence_in_unit(a, b, divisor);
    });
}

}  // namespace orbista
