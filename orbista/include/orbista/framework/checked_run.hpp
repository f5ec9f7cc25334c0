// The checked run every procedure answer passes through: the first run's
// result becomes a NativeResult, and a Solved answer carries the residual, the
// largest relative difference between the first run and a second run on
// freshly converted inputs.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <string>

namespace orbista {

// A Value error becomes Rejected with its text; any other error NotHandled
// ("internal error: {}" on stderr under ZV_DEBUG); a value that is not a dict
// NotHandled. An output that is not a finite number (also inside a list),
// unless the entry lists it among its unbounded outputs, or an integer of more
// than 4300 digits, becomes Rejected "{symbol} is too large to represent".
// Otherwise Solved with the outputs as
// (name, JSON value) pairs and the residual of a second run: 0 or more, +inf
// when the second run fails or differs in shape, NaN when the check itself
// fails (ZV_DEBUG: "check error: {}", "check failed: residual {}").
zv::NativeResult run_checked(const DispatchEntry& entry, zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

// The distance between a value of the first run and the value of the second
// run under the same key: 0.0 for equal values, the relative difference of two
// numbers (0.0 when both are below 1e-15 in magnitude; two integers compared
// exactly, at any size), the largest distance
// of the element pairs of two sequences of equal length, +inf for values that
// cannot be compared (different shapes, None, dicts, NaN, different texts).
zv::Result<zv::RuntimeValue> result_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b);

// The residual as "check failed: residual {}" writes it: the shortest digits
// that read back as the same double, in plain decimal notation without an
// exponent; "inf", "-inf" or "NaN".
std::string plain_decimal_text(double x);

// ZV_DEBUG counts as set when the variable exists, whatever its value; read
// afresh on every call.
bool debug_diagnostics_enabled();

}  // namespace orbista
