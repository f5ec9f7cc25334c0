/*
 * Implements the checks the readers run before their general conversions: a number test chosen by
 * value kind, a quick copy for sequences already made of finite Floats, and a length test that
 * answers false instead of failing on a value that is not a sequence.
 */
#include "reader_support.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/text_forms.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace orbista::reader_support {

// Bool, Fraction and every other kind fall to the default and fail; only a BigInt consults the
// runtime, and an error from that call is passed on.
zv::Result<bool> passes_number_test(const zv::RuntimeValue& value) {
    switch (value.kind()) {
        case zv::ValueKind::Int:
            return true;
        case zv::ValueKind::Float:
            return std::isfinite(value.as_float());
        case zv::ValueKind::BigInt: {
            const zv::RuntimeValue finite = TRY(zv::math_call("isfinite", value));
            return zv::value_truthy(finite);
        }
        default:
            return false;
    }
}

std::optional<zv::RuntimeValue> finite_float_list(const zv::RuntimeValue& values) {
    if (!is_sequence(values)) return std::nullopt;
    return shortcuts::read_items(values, [](const std::vector<zv::RuntimeValue>& items) -> std::optional<zv::RuntimeValue> {
        for (const zv::RuntimeValue& item : items) {
            // One Int or non-finite Float anywhere, e.g. [1.0, 2], sends the whole sequence to the
            // general road.
            if (!item.is(zv::ValueKind::Float) || !std::isfinite(item.as_float())) return std::nullopt;
        }
        return zv::list_value(items);
    });
}

zv::Result<bool> has_at_least(const zv::RuntimeValue& values, std::int64_t count) {
    if (!is_sequence(values)) return false;
    const zv::RuntimeValue length = TRY(zv::value_len(values));
    // The runtime compares count <= length, and its result or error comes back as is.
    return zv::value_le(zv::int_value(count), length);
}

std::string count_text(std::int64_t count) { return zv::int_to_text(count); }

}  // namespace orbista::reader_support
