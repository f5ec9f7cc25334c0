#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pyfmt/format_spec.hpp>
#include <zv/pymath/math_module.hpp>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

namespace orbista {

namespace output_finishing_impl {

// Outputs are built by the computations, so a list that holds itself would be
// a defect; the bound keeps finishing from recursing without end on one.
constexpr std::size_t kMaxOutputNesting = 1000;

// float(format(x, ".12g")) of a finite, non-zero double, without the
// format-specification machinery: to_chars gives the same correctly rounded
// 12 significant digits, and from_chars reads them back to the nearest double
// (nullopt should it report a range error; the general path then decides).
std::optional<double> rounded_to_12_digits(double x) {
    char text[48];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 11);
    if (written.ec != std::errc()) return std::nullopt;
    double rounded = 0.0;
    const auto read = std::from_chars(text, written.ptr, rounded, std::chars_format::scientific);
    if (read.ec != std::errc()) return std::nullopt;
    return rounded + 0.0;
}

zv::Result<zv::RuntimeValue> tidy_at_depth(const zv::RuntimeValue& value, std::size_t depth) {
    switch (value.kind()) {
        case zv::ValueKind::None:
        case zv::ValueKind::Bool:
        case zv::ValueKind::Str:
        case zv::ValueKind::Int:
        case zv::ValueKind::BigInt:
            return value;
        default:
            break;
    }
    zv::RuntimeValue number = value;
    if (value.is(zv::ValueKind::Fraction)) number = TRY(zv::value_float(value));
    if (number.is(zv::ValueKind::Float)) {
        // Most outputs are floats: the same value as the general path below.
        const double x = number.as_float();
        if (x == 0.0) return zv::float_value(0.0);
        if (!std::isfinite(x)) return number;
        if (const std::optional<double> rounded = rounded_to_12_digits(x)) return zv::float_value(*rounded);
    }
    if (number.is(zv::ValueKind::List) || number.is(zv::ValueKind::Tuple)) {
        if (depth >= kMaxOutputNesting) return zv::other_error("output values nested too deeply");
        std::vector<zv::RuntimeValue> finished;
        for (const zv::RuntimeValue& element : shortcuts::items_of(number)) {
            finished.push_back(TRY(tidy_at_depth(element, depth + 1)));
        }
        return zv::list_value(std::move(finished));
    }
    if (zv::values_equal(number, zv::int_value(0))) return zv::float_value(0.0);
    const zv::RuntimeValue finite = TRY(zv::math_call("isfinite", number));
    if (!zv::value_truthy(finite)) return number;
    const std::string text = TRY(zv::value_format(number, ".12g"));
    return zv::value_float(zv::str_value(text));
}

}  // namespace output_finishing_impl

zv::Result<zv::RuntimeValue> tidy_output_value(const zv::RuntimeValue& value) {
    return output_finishing_impl::tidy_at_depth(value, 0);
}

zv::Result<zv::RuntimeValue> finalise_outputs(const zv::RuntimeValue& outputs) {
    if (!outputs.is(zv::ValueKind::Dict)) {
        // The runtime's own failure of .items() on this kind.
        TRY(zv::call_method(outputs, "items", {}));
        return zv::type_error("outputs must be a dict");
    }
    std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>> items;
    {
        zv::DictCell& cell = outputs.dict_cell();
        zv::SharedBorrow borrow(cell.borrow);
        items = cell.items;
    }
    std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>> finished;
    finished.reserve(items.size());
    for (auto& [key, value] : items) {
        push_value_pair(finished, key, TRY(tidy_output_value(value)));
    }
    return zv::dict_value(std::move(finished));
}

}  // namespace orbista
