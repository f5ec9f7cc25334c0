#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pyfmt/format_spec.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace orbista {

namespace output_finishing_impl {

// Outputs are built by the computations, so a list that holds itself would be
// a defect; the bound keeps finishing from recursing without end on one.
constexpr std::size_t kMaxOutputNesting = 1000;

// float(format(x, ".12g")) of a finite, non-zero double, without the
// format-specification machinery: to_chars gives the same correctly rounded
// 12 significant digits, and from_chars reads them back to the nearest double
// (nullopt should it report a range error; the general path then decides).
std::optional<double> rounded_by_text(double x) {
    char text[48];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 11);
    if (written.ec != std::errc()) return std::nullopt;
    double rounded = 0.0;
    const auto read = std::from_chars(text, written.ptr, rounded, std::chars_format::scientific);
    if (read.ec != std::errc()) return std::nullopt;
    return rounded + 0.0;
}

// 5^k for k <= 22 (each below 2^53), and 10^k as doubles, exact up to 10^22.
constexpr std::array<std::uint64_t, 23> kPowersOfFive = [] {
    std::array<std::uint64_t, 23> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 5;
    }
    return powers;
}();
constexpr std::array<double, 23> kPowersOfTen = [] {
    std::array<double, 23> powers{};
    double p = 1.0;
    for (double& power : powers) {
        power = p;
        p *= 10.0;
    }
    return powers;
}();

// The same rounding without any text, for |x| in [1e-11, 1e22): |x| * 10^j
// (j chosen so that it lies in [1e11, 1e12)) is an exact ratio of 128-bit
// integers, so its nearest integer (ties to even, as to_chars rounds) is the
// 12 significant digits d; d * 10^-j is then one correctly rounded IEEE
// multiplication or division, both operands being exact doubles.
std::optional<double> rounded_by_integers(double x) {
    using u128 = unsigned __int128;
    const double magnitude = std::fabs(x);
    if (!(magnitude >= 1e-11 && magnitude < 1e22)) return std::nullopt;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);  // >= 1: the range holds only normal numbers
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binary_exponent = biased - 1075;  // magnitude = mantissa * 2^binary_exponent
    // log10(2) ~ 0.30103 gives the decimal exponent within one either way.
    int j = 11 - ((biased - 1023) * 78913 >> 18);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (j < -10 || j > 22) return std::nullopt;
        // magnitude * 10^j = mantissa * 5^j * 2^(binary_exponent + j) = numerator / denominator.
        const int shift = binary_exponent + j;
        if (shift > 40 || shift < -110) return std::nullopt;
        u128 numerator = mantissa;
        u128 denominator = 1;
        if (j >= 0) {
            numerator *= kPowersOfFive[static_cast<std::size_t>(j)];
        } else {
            denominator = kPowersOfFive[static_cast<std::size_t>(-j)];
        }
        if (shift >= 0) {
            numerator <<= shift;
        } else {
            denominator <<= -shift;
        }
        // The usual case has a power of two below: a shift divides.
        const u128 whole = j >= 0 ? numerator >> (shift >= 0 ? 0 : -shift) : numerator / denominator;
        if (whole < 100000000000u) {
            ++j;
            continue;
        }
        if (whole >= 1000000000000u) {
            --j;
            continue;
        }
        const u128 twice_remainder = 2 * (numerator - whole * denominator);
        const bool up = twice_remainder > denominator || (twice_remainder == denominator && (whole & 1) != 0);
        const double digits = static_cast<double>(static_cast<std::uint64_t>(whole + (up ? 1 : 0)));
        const double rounded = j >= 0 ? digits / kPowersOfTen[static_cast<std::size_t>(j)]
                                      : digits * kPowersOfTen[static_cast<std::size_t>(-j)];
        return x < 0 ? -rounded : rounded;
    }
    return std::nullopt;
}

std::optional<double> rounded_to_12_digits(double x) {
    if (const std::optional<double> rounded = rounded_by_integers(x)) return rounded;
    return rounded_by_text(x);
}

// A finished Float without the general road: nullopt when the quick
// rounding cannot decide (the general road then does).
std::optional<zv::RuntimeValue> tidy_float(const zv::RuntimeValue& number) {
    const double x = number.as_float();
    if (x == 0.0) return zv::float_value(0.0);
    if (!std::isfinite(x)) return number;
    if (const std::optional<double> rounded = rounded_to_12_digits(x)) return zv::float_value(*rounded);
    return std::nullopt;
}

zv::Result<zv::RuntimeValue> tidy_at_depth(const zv::RuntimeValue& value, std::size_t depth);

// The elements of a List or Tuple finished one by one, into a new List
// (finishing runs no code of the computation: the elements are read in place).
zv::Result<zv::RuntimeValue> tidy_elements(const std::vector<zv::RuntimeValue>& elements, std::size_t depth) {
    std::vector<zv::RuntimeValue> finished;
    finished.reserve(elements.size());
    for (const zv::RuntimeValue& element : elements) {
        if (element.is(zv::ValueKind::Float)) {
            if (std::optional<zv::RuntimeValue> tidy = tidy_float(element)) {
                finished.push_back(std::move(*tidy));
                continue;
            }
        }
        finished.push_back(TRY(tidy_at_depth(element, depth + 1)));
    }
    return zv::list_value(std::move(finished));
}

zv::Result<zv::RuntimeValue> tidy_at_depth(const zv::RuntimeValue& value, std::size_t depth) {
    switch (value.kind()) {
        case zv::ValueKind::None:
        case zv::ValueKind::Bool:
        case zv::ValueKind::Str:
        case zv::ValueKind::Int:
        case zv::ValueKind::BigInt:
            return value;
        case zv::ValueKind::Float:
            // Most outputs are floats: the same value as the general path below.
            if (std::optional<zv::RuntimeValue> tidy = tidy_float(value)) return std::move(*tidy);
            break;
        case zv::ValueKind::List:
        case zv::ValueKind::Tuple: {
            if (depth >= kMaxOutputNesting) return zv::other_error("output values nested too deeply");
            return shortcuts::read_items(value, [&](const std::vector<zv::RuntimeValue>& elements) {
                return tidy_elements(elements, depth);
            });
        }
        default:
            break;
    }
    zv::RuntimeValue number = value;
    if (value.is(zv::ValueKind::Fraction)) {
        number = TRY(zv::value_float(value));
        if (std::optional<zv::RuntimeValue> tidy = tidy_float(number)) return std::move(*tidy);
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
    // Read in place under the dict's borrow: finishing runs no code of the computation.
    zv::DictCell& cell = outputs.dict_cell();
    zv::SharedBorrow borrow(cell.borrow);
    std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>> finished;
    finished.reserve(cell.items.size());
    for (const auto& [key, value] : cell.items) {
        push_value_pair(finished, key, TRY(tidy_output_value(value)));
    }
    return zv::dict_value(std::move(finished));
}

}  // namespace orbista
