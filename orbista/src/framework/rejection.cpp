/*
 * Turns a failed condition into a value error that carries the message. One overload tests a
 * runtime value's truthiness and takes the message through str(); the other takes a bool and text.
 */
#include <orbista/framework/rejection.hpp>

#include <zv/py/text_forms.hpp>

#include <string>

namespace orbista {

zv::Status ensure(const zv::RuntimeValue& condition, const zv::RuntimeValue& message) {
    if (zv::value_truthy(condition)) return {};
    return zv::value_error(zv::value_str(message));
}

zv::Status ensure(bool condition, std::string_view message) {
    if (condition) return {};
    return zv::value_error(std::string(message));
}

}  // namespace orbista
