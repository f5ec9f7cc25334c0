// Small builders and the outcome text shared by the method tests: a result
// reads as the repr of its value, or as the error in its written form
// (Value("..."), Index), so one table column holds either.
#pragma once

#include <zv/py/call_method.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/result.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace method_test {

using zv::RuntimeValue;
using Args = std::vector<RuntimeValue>;
using Pairs = std::vector<std::pair<RuntimeValue, RuntimeValue>>;

inline RuntimeValue i(std::int64_t n) { return zv::int_value(n); }
inline RuntimeValue f(double x) { return zv::float_value(x); }
inline RuntimeValue b(bool v) { return zv::bool_value(v); }
inline RuntimeValue s(const char* text) { return zv::str_value(text); }
inline RuntimeValue none() { return zv::none_value(); }
inline RuntimeValue list(Args items) { return zv::list_value(std::move(items)); }
inline RuntimeValue tuple(Args items) { return zv::tuple_value(std::move(items)); }
inline RuntimeValue set(Args items) { return zv::set_value(std::move(items)); }
inline RuntimeValue dict(Pairs pairs) { return zv::dict_value(std::move(pairs)); }
inline RuntimeValue big(const char* digits) { return zv::int_value_from_bigint(zv::BigInteger(digits)); }

inline std::string outcome(const zv::Result<RuntimeValue>& result) {
    return result ? zv::value_repr(*result) : zv::format_runtime_error(result.error());
}

inline std::string call(const RuntimeValue& receiver, const std::string& name, const Args& args) {
    return outcome(zv::call_method(receiver, name, args));
}

// The borrow flag of a List, Set or Dict receiver (0 when it is free).
inline std::int64_t borrow_state(const RuntimeValue& v) {
    if (v.is(zv::ValueKind::Dict)) return v.dict_cell().borrow.state;
    return v.list_cell().borrow.state;
}

}  // namespace method_test
