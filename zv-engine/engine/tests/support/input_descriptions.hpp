// A request input as its kind and value ("Int 3", "Float 2.5", "Text 3 m",
// "Json [1,2]"), so that a table states both what a reader gave and how.
#pragma once

#include <zv/json/json.hpp>
#include <zv/num/number_text.hpp>
#include <zv/request/input_value.hpp>

#include <string>

namespace zv_test {

inline std::string describe(const zv::InputValue& value) {
    if (const auto n = value.as_int()) return "Int " + std::to_string(*n);
    if (const auto x = value.as_float()) return "Float " + zv::float_repr(*x);
    if (const std::string* text = value.as_text()) return "Text " + *text;
    return "Json " + zv::write_json(*value.as_json());
}

}  // namespace zv_test
