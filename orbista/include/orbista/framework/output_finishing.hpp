// The last step of every computation: the outputs dict finished value by
// value, so that an answer carries numbers rounded to 12 significant digits,
// never a negative zero, never a Fraction and never a tuple.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <utility>
#include <vector>

namespace orbista {

// A new dict with the same keys in the same order, each value finished by
// tidy_output_value; the first error is returned as it comes (a value that is
// not a dict fails like the runtime's .items()).
zv::Result<zv::RuntimeValue> finalise_outputs(const zv::RuntimeValue& outputs);

// None, Bool, Str, Int and BigInt unchanged; a Fraction becomes its nearest
// double first; a list or tuple a new list of finished elements; zero of any
// kind 0.0; NaN and the infinities unchanged; any other finite number
// float(format(x, ".12g")). A value that is not a real number (a dict, a set,
// a non-zero complex) fails with the runtime's Type error.
zv::Result<zv::RuntimeValue> tidy_output_value(const zv::RuntimeValue& value);

// Growing vectors of values and of dict entries.
inline void push_value(std::vector<zv::RuntimeValue>& values, zv::RuntimeValue value) {
    values.push_back(std::move(value));
}
inline void push_value_pair(std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>>& entries, zv::RuntimeValue key,
                            zv::RuntimeValue value) {
    entries.emplace_back(std::move(key), std::move(value));
}

}  // namespace orbista
