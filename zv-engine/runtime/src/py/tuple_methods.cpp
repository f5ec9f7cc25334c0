// The methods of tuples (index and count), and the search behind index and
// count of both lists and tuples.
#include <zv/py/call_method.hpp>

#include "method_support.hpp"

#include <zv/py/text_forms.hpp>

#include <cstdint>

namespace zv {

namespace method_detail {

Result<RuntimeValue> sequence_index(const std::vector<RuntimeValue>& items, const RuntimeValue& x) {
    const std::optional<std::size_t> at = first_equal(items, x);
    if (!at) return value_error(value_repr(x) + " is not in list");
    return int_value(static_cast<std::int64_t>(*at));
}

RuntimeValue sequence_count(const std::vector<RuntimeValue>& items, const RuntimeValue& x) {
    std::int64_t count = 0;
    for (const RuntimeValue& item : items)
        if (values_equal(item, x)) ++count;
    return int_value(count);
}

}  // namespace method_detail

Result<RuntimeValue> tuple_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    if (!receiver.is(ValueKind::Tuple)) return call_method(receiver, name, args);
    if (name.size() == 5 && (name == "index" || name == "count")) {
        const RuntimeValue x = TRY(method_argument(args, 0, name));
        // A tuple never changes, so its elements are searched in place.
        const std::vector<RuntimeValue>& items = receiver.tuple_cell().items;
        if (name == "index") return method_detail::sequence_index(items, x);
        return method_detail::sequence_count(items, x);
    }
    return method_detail::unknown_method("method .", name);
}

}  // namespace zv
