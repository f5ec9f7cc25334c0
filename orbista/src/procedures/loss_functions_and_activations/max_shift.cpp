// The max shift of the softmax and log-softmax procedures.
#include "max_shift.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <utility>

namespace orbista::max_shift {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> activation_largest(const RuntimeValue& values) {
    // The single list is the one argument, so its items are scanned, and `true` selects the
    // maximum.
    const std::array<RuntimeValue, 1> argument{values};
    return zv::value_min_max(argument, true);
}

// When m is the maximum of `values`, each v − m is at most 0, so every exponential lies in (0, 1];
// values [1, 3] with m = 3 give [exp(−2), 1].
Result<RuntimeValue> activation_shifted_exponentials(const RuntimeValue& values, const RuntimeValue& m) {
    std::vector<RuntimeValue> exponentials;
    for (const RuntimeValue& v : shortcuts::items_of(values)) {
        // An error from the subtraction or from exp stops the loop and passes up.
        exponentials.push_back(TRY(zv::math_call("exp", TRY(zv::value_sub(v, m)))));
    }
    return zv::list_value(std::move(exponentials));
}

}  // namespace orbista::max_shift
