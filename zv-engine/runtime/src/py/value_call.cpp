#include <zv/py/value_call.hpp>

namespace zv {

Result<RuntimeValue> value_call(const RuntimeValue& callee, std::span<const RuntimeValue> args) {
    if (!callee.is(ValueKind::Function)) return type_error("object is not callable");
    // Hold the callable: the call may drop the last other reference to it.
    const RuntimeValue held = callee;
    return held.function().fn(args);
}

}  // namespace zv
