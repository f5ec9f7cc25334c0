// The builders of request input values.
#include "zv/request/input_value.hpp"

#include <utility>

namespace zv {

// Each builder wraps one value in the matching InputValue kind: JSON, text, 64-bit integer or
// double. JSON values and texts are moved in.
InputValue json_input(JsonValue value) { return InputValue{InputValue::Json{std::move(value)}}; }
InputValue text_input(std::string text) { return InputValue{InputValue::Text{std::move(text)}}; }
InputValue int_input(std::int64_t value) { return InputValue{InputValue::Int{value}}; }
InputValue float_input(double value) { return InputValue{InputValue::Float{value}}; }

}  // namespace zv
