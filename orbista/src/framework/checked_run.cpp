#include "reader_support.hpp"
#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/boundary.hpp>
#include <zv/native/procedure_arg.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbista {

namespace checked_run_impl {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
// Deeper sequences than this are not compared (a list that holds itself would
// otherwise recurse without end); the check then fails.
constexpr int kMaxNesting = 1000;

// One line to standard error in one write, so that lines of concurrent runs
// do not interleave (the stream locks itself per call).
void write_diagnostic(std::string line) {
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

using DictItems = std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>>;

// read(items) with a Dict's own pairs, read in place under its borrow: the
// check and the answer run no code of the computation that could change it.
template <class Read>
decltype(auto) read_dict_items(const zv::RuntimeValue& dict, Read&& read) {
    zv::DictCell& cell = dict.dict_cell();
    zv::SharedBorrow borrow(cell.borrow);
    return read(std::as_const(cell.items));
}

// A conversion by float() that tells "cannot be compared" from a real failure.
zv::Result<std::optional<double>> comparable_double(const zv::RuntimeValue& value) {
    auto converted = zv::value_float(value);
    if (!converted) {
        const zv::RuntimeError& error = converted.error();
        if (error.kind == zv::ErrorKind::Value || error.kind == zv::ErrorKind::Type ||
            (error.kind == zv::ErrorKind::Other && error.message == "TypeError")) {
            return std::nullopt;
        }
    }
    return TRY(std::move(converted)).as_float();
}

// The relative difference of two finite floats. Each step is the runtime's own
// operation, so that the subtraction, the two less-than tests, the max and the
// division count against the thread's work budget like the computation's.
zv::Result<zv::RuntimeValue> finite_distance(const zv::RuntimeValue& x, const zv::RuntimeValue& y) {
    const zv::RuntimeValue d = TRY(zv::value_abs(TRY(zv::value_sub(x, y))));
    if (zv::values_equal(d, zv::int_value(0))) return zv::float_value(0.0);
    const zv::RuntimeValue magnitude_x = TRY(zv::value_abs(x));
    const zv::RuntimeValue magnitude_y = TRY(zv::value_abs(y));
    const zv::RuntimeValue tiny = zv::float_value(1e-15);
    if (TRY(zv::value_lt(magnitude_x, tiny)) && TRY(zv::value_lt(magnitude_y, tiny))) return zv::float_value(0.0);
    const zv::RuntimeValue both[] = {magnitude_x, magnitude_y};
    const zv::RuntimeValue larger = TRY(zv::value_min_max(both, true));
    return zv::value_truediv(d, larger);
}

bool is_exact_integer(const zv::RuntimeValue& value) {
    return value.is(zv::ValueKind::Int) || value.is(zv::ValueKind::BigInt);
}

// Two integers compare exactly: a count beyond the doubles (a parameter count
// of huge layers) is no reason for the check to fail, and equal counts are 0.
zv::Result<zv::RuntimeValue> integer_distance(const zv::RuntimeValue& x, const zv::RuntimeValue& y) {
    const zv::RuntimeValue d = TRY(zv::value_abs(TRY(zv::value_sub(x, y))));
    if (zv::values_equal(d, zv::int_value(0))) return zv::float_value(0.0);
    // Computed before the array: a TRY that returns from inside a braced list
    // would leave the entries already built undestroyed.
    zv::RuntimeValue abs_x = TRY(zv::value_abs(x));
    zv::RuntimeValue abs_y = TRY(zv::value_abs(y));
    const zv::RuntimeValue both[] = {std::move(abs_x), std::move(abs_y)};
    const zv::RuntimeValue larger = TRY(zv::value_min_max(both, true));
    // The exact quotient rounded once; it lies between 0 and 2.
    return zv::value_truediv(d, larger);
}

// The work steps of the comparison. The general path counts each runtime
// step (subtraction, division, less-than) as it goes; the direct path below
// counts the same steps here and pays them before any step of the general
// path, before an error and at the end, so that the thread's budget sees the
// same count and fails at the same point as if every step had been a call.
struct PendingSteps {
    std::uint64_t count = 0;
    zv::Status pay() {
        const std::uint64_t owed = count;
        count = 0;
        return zv::work_steps(owed);
    }
};

zv::Result<zv::RuntimeValue> general_scalar_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
    if (is_exact_integer(a) && is_exact_integer(b)) return integer_distance(a, b);
    const std::optional<double> x = TRY(comparable_double(a));
    const std::optional<double> y = TRY(comparable_double(b));
    if (!x || !y) return zv::float_value(kInfinity);
    if (!std::isfinite(*x) || !std::isfinite(*y)) return zv::float_value(*x == *y ? 0.0 : kInfinity);
    return finite_distance(zv::float_value(*x), zv::float_value(*y));
}

// finite_distance of two finite floats, with the steps it takes: the
// subtraction, then the tests against 1e-15, the max and the division.
double float_distance(double x, double y, std::uint64_t& steps) {
    const double d = std::fabs(x - y);
    ++steps;
    if (d == 0.0) return 0.0;
    const double magnitude_x = std::fabs(x);
    const double magnitude_y = std::fabs(y);
    constexpr double tiny = 1e-15;
    ++steps;
    if (magnitude_x < tiny) {
        ++steps;
        if (magnitude_y < tiny) return 0.0;
    }
    steps += 2;
    return d / (magnitude_x < magnitude_y ? magnitude_y : magnitude_x);
}

// Integers this small subtract without overflow and convert to doubles
// exactly, so the one division is the exact quotient rounded once.
constexpr std::int64_t kExactDoubleInteger = std::int64_t{1} << 52;

// integer_distance of two such integers, with its steps.
double small_integer_distance(std::int64_t x, std::int64_t y, std::uint64_t& steps) {
    const std::int64_t d = x > y ? x - y : y - x;
    ++steps;
    if (d == 0) return 0.0;
    steps += 2;
    const std::int64_t magnitude_x = x < 0 ? -x : x;
    const std::int64_t magnitude_y = y < 0 ? -y : y;
    return static_cast<double>(d) / static_cast<double>(magnitude_x < magnitude_y ? magnitude_y : magnitude_x);
}

bool is_small_integer(const zv::RuntimeValue& value) {
    return value.is(zv::ValueKind::Int) && value.as_int() <= kExactDoubleInteger && value.as_int() >= -kExactDoubleInteger;
}

zv::Result<double> distance_at_depth(const zv::RuntimeValue& a, const zv::RuntimeValue& b, int depth,
                                     PendingSteps& pending) {
    if (reader_support::is_sequence(a) || reader_support::is_sequence(b)) {
        if (!reader_support::is_sequence(a) || !reader_support::is_sequence(b)) return kInfinity;
        // The comparison runs no code of the computation: both read in place.
        return shortcuts::read_items(a, [&](const std::vector<zv::RuntimeValue>& xs) {
            return shortcuts::read_items(b, [&](const std::vector<zv::RuntimeValue>& ys) -> zv::Result<double> {
                if (xs.size() != ys.size()) return kInfinity;
                if (depth >= kMaxNesting) {
                    TRY_STATUS(pending.pay());
                    return zv::other_error("outputs nested too deeply to compare");
                }
                // The largest element distance, and 0 for no elements: one step per
                // element, as max() over the distances and a closing 0.0 takes.
                double largest = 0.0;
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    const double distance = TRY(distance_at_depth(xs[i], ys[i], depth + 1, pending));
                    if (i == 0 || largest < distance) largest = distance;
                }
                pending.count += xs.size();
                return largest;
            });
        });
    }
    if (a.is(zv::ValueKind::Str) || b.is(zv::ValueKind::Str) || a.is(zv::ValueKind::Bool) ||
        b.is(zv::ValueKind::Bool)) {
        return zv::values_equal(a, b) ? 0.0 : kInfinity;
    }
    if (a.is(zv::ValueKind::Float) && b.is(zv::ValueKind::Float)) {
        const double x = a.as_float();
        const double y = b.as_float();
        if (!std::isfinite(x) || !std::isfinite(y)) return x == y ? 0.0 : kInfinity;
        return float_distance(x, y, pending.count);
    }
    if (is_small_integer(a) && is_small_integer(b)) return small_integer_distance(a.as_int(), b.as_int(), pending.count);
    TRY_STATUS(pending.pay());
    return zv::value_to_float(TRY(general_scalar_distance(a, b)));
}

// Whether a value holds a number that is not finite (also inside a list); an
// infinity counts only when it is not allowed.
bool holds_unrepresentable(const zv::RuntimeValue& value, bool allow_infinite, int depth) {
    if (reader_support::is_sequence(value)) {
        if (depth >= kMaxNesting) return false;
        return shortcuts::read_items(value, [&](const std::vector<zv::RuntimeValue>& elements) {
            for (const zv::RuntimeValue& element : elements) {
                if (holds_unrepresentable(element, allow_infinite, depth + 1)) return true;
            }
            return false;
        });
    }
    // An integer whose decimal text would pass the runtime's digit limit is
    // written to the answer as null. Below 14285 bits there are surely fewer
    // than 4300 digits, and nothing needs writing out to tell.
    if (value.is(zv::ValueKind::BigInt)) {
        const zv::BigInteger& n = value.as_bigint();
        return zv::bigint_bit_length(n) >= 14285 && !zv::int_text_limited(n).has_value();
    }
    double x = 0.0;
    if (value.is(zv::ValueKind::Float)) {
        x = value.as_float();
    } else if (value.is(zv::ValueKind::Fraction) || value.is(zv::ValueKind::Mpf)) {
        const zv::Result<double> converted = zv::value_to_float(value);
        if (!converted) return false;
        x = *converted;
    } else {
        return false;
    }
    return std::isnan(x) || (std::isinf(x) && !allow_infinite);
}

// The first output, in order, that holds a number that is not finite, unless
// the entry allows it to be infinite.
std::optional<std::string> first_unrepresentable_output(const DispatchEntry& entry, const DictItems& outputs) {
    for (const auto& [key, value] : outputs) {
        const std::string name = zv::value_str(key);
        const bool allow_infinite = std::find(entry.unbounded_outputs.begin(), entry.unbounded_outputs.end(), name) !=
                                    entry.unbounded_outputs.end();
        if (holds_unrepresentable(value, allow_infinite, 0)) return name;
    }
    return std::nullopt;
}

// The second run's arguments, converted afresh from the argument map (the
// first run may have changed the lists it was given): each input by name, an
// optional input as given or None.
zv::Result<std::vector<zv::RuntimeValue>> second_run_arguments(const DispatchEntry& entry, const zv::ArgMap& args) {
    std::vector<zv::RuntimeValue> arguments;
    arguments.reserve(entry.inputs.size() + entry.optional_inputs.size());
    for (std::string_view symbol : entry.inputs) {
        const auto found = args.find(symbol);
        if (found == args.end()) return zv::key_error(std::string(symbol));
        arguments.push_back(zv::value_from_arg(found->second));
    }
    for (std::string_view symbol : entry.optional_inputs) {
        const auto found = args.find(symbol);
        arguments.push_back(found == args.end() ? zv::none_value() : zv::value_from_arg(found->second));
    }
    return arguments;
}

// The comparison of the two runs; an error here makes the check fail.
zv::Result<double> compare_runs(const zv::RuntimeValue& first, const zv::RuntimeValue& second) {
    if (second.is(zv::ValueKind::Dict)) {
        // A dict's own pairs: the same as iterating .items(), without the
        // tuples; each output against the same output of the first run, the
        // running max taking one step per output.
        return read_dict_items(first, [&](const DictItems& earlier) {
            return read_dict_items(second, [&](const DictItems& later) -> zv::Result<double> {
                PendingSteps pending;
                double residual = 0.0;
                for (const auto& [name, value] : later) {
                    const auto found = std::find_if(earlier.begin(), earlier.end(),
                                                    [&](const auto& pair) { return zv::values_equal(pair.first, name); });
                    if (found == earlier.end()) {
                        TRY_STATUS(pending.pay());
                        return kInfinity;
                    }
                    const double distance = TRY(distance_at_depth(found->second, value, 0, pending));
                    ++pending.count;
                    if (residual < distance) residual = distance;
                }
                TRY_STATUS(pending.pay());
                return residual;
            });
        });
    }
    zv::RuntimeValue residual = zv::float_value(0.0);
    // One output of the second run against the same output of the first.
    auto add_output = [&](const zv::RuntimeValue& name, const zv::RuntimeValue& value) -> zv::Result<bool> {
        const bool known = TRY(zv::value_contains(first, name));
        if (!known) return false;
        const zv::RuntimeValue earlier = TRY(zv::value_getitem(first, name));
        const zv::RuntimeValue distance = TRY(result_distance(earlier, value));
        const zv::RuntimeValue candidates[] = {residual, distance};
        residual = TRY(zv::value_min_max(candidates, true));
        return true;
    };
    const zv::RuntimeValue items = TRY(zv::call_method(second, "items", {}));
    for (const zv::RuntimeValue& item : TRY(zv::iterate_value(items))) {
        const std::vector<zv::RuntimeValue> pair = TRY(zv::iterate_value(item));
        if (pair.size() != 2) return zv::value_error("unpack");
        if (!TRY(add_output(pair[0], pair[1]))) return kInfinity;
    }
    return zv::value_to_float(residual);
}

// The residual of a second run; a failed check gives NaN.
double measure_residual(const DispatchEntry& entry, const zv::RuntimeValue& first, const zv::ArgMap& args) {
    auto check_failed = [](const zv::RuntimeError& error) {
        if (debug_diagnostics_enabled()) write_diagnostic("check error: " + zv::format_runtime_error(error));
        return kQuietNaN;
    };
    auto rerun_failed = [&](const zv::RuntimeError& error) {
        return error.kind == zv::ErrorKind::Unsupported ? check_failed(error) : kInfinity;
    };
    auto arguments = second_run_arguments(entry, args);
    if (!arguments) return rerun_failed(arguments.error());
    auto second = entry.computation(std::move(*arguments));
    if (!second) return rerun_failed(second.error());
    auto residual = compare_runs(first, *second);
    if (!residual) return check_failed(residual.error());
    return *residual;
}

}  // namespace checked_run_impl

bool debug_diagnostics_enabled() { return std::getenv("ZV_DEBUG") != nullptr; }

zv::Result<zv::RuntimeValue> result_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
    checked_run_impl::PendingSteps pending;
    const double distance = TRY(checked_run_impl::distance_at_depth(a, b, 0, pending));
    TRY_STATUS(pending.pay());
    return zv::float_value(distance);
}

std::string plain_decimal_text(double x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    // "-d.ddde+XX": the sign, the shortest significant digits and the exponent.
    const bool negative = text.front() == '-';
    const std::size_t e_at = text.find('e');
    std::string digits;
    for (char c : text.substr(negative ? 1 : 0, e_at - (negative ? 1 : 0))) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    std::from_chars(text.data() + e_at + (text[e_at + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    const long point = static_cast<long>(exponent) + 1;  // digits before the point
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    }
    return out;
}

zv::NativeResult run_checked(const DispatchEntry& entry, zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args) {
    zv::NativeResult result;
    if (!first) {
        if (first.error().kind == zv::ErrorKind::Value) {
            result.data = zv::NativeResult::Rejected{std::move(first.error().message)};
            return result;
        }
        if (debug_diagnostics_enabled())
            checked_run_impl::write_diagnostic("internal error: " + zv::format_runtime_error(first.error()));
        result.data = zv::NativeResult::NotHandled{};
        return result;
    }
    if (!first->is(zv::ValueKind::Dict)) {
        result.data = zv::NativeResult::NotHandled{};
        return result;
    }
    zv::NativeResult::Solved solved;
    solved.residual = checked_run_impl::measure_residual(entry, *first, args);
    const bool checked = solved.residual <= 1e-9;
    if (!checked && debug_diagnostics_enabled()) {
        checked_run_impl::write_diagnostic("check failed: residual " + plain_decimal_text(solved.residual));
    }
    // An answer that passed its check never shows null in place of a number
    // it could not represent (a NaN never passes: it differs from itself).
    checked_run_impl::read_dict_items(*first, [&](const checked_run_impl::DictItems& outputs) {
        if (checked) {
            if (const std::optional<std::string> name = checked_run_impl::first_unrepresentable_output(entry, outputs)) {
                result.data = zv::NativeResult::Rejected{*name + " is too large to represent"};
                return;
            }
        }
        solved.outputs.reserve(outputs.size());
        for (const auto& [key, value] : outputs) solved.outputs.emplace_back(zv::value_str(key), zv::value_to_json(value));
        result.data = std::move(solved);
    });
    return result;
}

}  // namespace orbista
