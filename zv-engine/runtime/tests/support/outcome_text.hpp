// A result as text, so that one table column holds either a value or a
// failure: the value's repr, or the error in its written form
// (Value("..."), Index).
#pragma once

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <string>

namespace zv_test {

inline std::string outcome(const zv::Result<zv::RuntimeValue>& r) {
    return r ? zv::value_repr(*r) : zv::format_runtime_error(r.error());
}

// The same with a failure marked "error ...", for tables whose expected
// values are mostly reprs.
inline std::string repr(const zv::Result<zv::RuntimeValue>& r) {
    return r ? zv::value_repr(*r) : "error " + zv::format_runtime_error(r.error());
}

}  // namespace zv_test
