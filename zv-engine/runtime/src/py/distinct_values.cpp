// set() and the first-occurrence reduction shared with the set methods.
#include <zv/py/builtins.hpp>

#include <zv/py/compare.hpp>

#include <utility>
#include <vector>

namespace zv {

// Keeps the first of each group of values_equal values, in input order, by a quadratic scan. For
// example, [1, 1.0, True, 2] gives [1, 2].
std::vector<RuntimeValue> distinct_values(std::vector<RuntimeValue> values) {
    std::vector<RuntimeValue> kept;
    kept.reserve(values.size());
    for (RuntimeValue& candidate : values) {
        bool seen = false;
        for (const RuntimeValue& k : kept) {
            if (values_equal(k, candidate)) {
                seen = true;
                break;
            }
        }
        if (!seen) kept.push_back(std::move(candidate));
    }
    return kept;
}

Result<RuntimeValue> set_from_iterable(const RuntimeValue& iterable) {
    // An iteration failure is passed on before any set is built.
    return set_value(distinct_values(TRY(iterate_value(iterable))));
}

}  // namespace zv
