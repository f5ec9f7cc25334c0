// min and max, plain and with a key function: one value_lt per comparison,
// ties keep the earliest candidate.
#include <zv/py/builtins.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/value_call.hpp>

#include <string>
#include <utility>
#include <vector>

namespace zv {

namespace min_max {

Failure empty_sequence(bool is_max) {
    return value_error(std::string(is_max ? "max" : "min") + "() arg is an empty sequence");
}

}  // namespace min_max

Result<RuntimeValue> value_min_max(std::span<const RuntimeValue> args, bool is_max) {
    const char* name = is_max ? "max" : "min";
    if (args.empty()) return type_error(std::string(name) + " expected at least 1 argument, got 0");

    std::vector<RuntimeValue> candidates =
        args.size() == 1 ? TRY(iterate_value(args.front())) : std::vector<RuntimeValue>(args.begin(), args.end());
    if (candidates.empty()) return min_max::empty_sequence(is_max);

    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        // Only a strictly better candidate replaces the best one so far.
        const bool better = is_max ? TRY(value_lt(candidates[best], candidates[i]))
                                   : TRY(value_lt(candidates[i], candidates[best]));
        if (better) best = i;
    }
    return std::move(candidates[best]);
}

Result<RuntimeValue> value_max_by_key(const RuntimeValue& iterable, const RuntimeValue& key) {
    std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));
    if (elements.empty()) return min_max::empty_sequence(true);

    // A key that is not a Function fails at the first call.
    std::size_t best = 0;
    RuntimeValue best_key = TRY(value_call(key, std::span<const RuntimeValue>(&elements[0], 1)));
    for (std::size_t i = 1; i < elements.size(); ++i) {
        RuntimeValue k = TRY(value_call(key, std::span<const RuntimeValue>(&elements[i], 1)));
        if (TRY(value_lt(best_key, k))) {
            best = i;
            best_key = std::move(k);
        }
    }
    return std::move(elements[best]);
}

}  // namespace zv
