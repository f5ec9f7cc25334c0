// format(value, spec) with any spec text over a fixed set of values of every
// number kind and a text: the first byte picks the value.
#include "fuzz_targets.hpp"

#include "fuzz_bytes.hpp"

#include <zv/pyfmt/format_spec.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/value.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace format_spec_fuzz {

// Picks a value by the selector modulo 14: selectors 0 to 12 each name a case and 13 falls to the
// text, so selector 200 leaves 4 and gives negative zero.
zv::RuntimeValue value_for(std::uint8_t selector) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    switch (selector % 14) {
        case 0: return zv::int_value(0);
        case 1: return zv::int_value(-1234567);
        // The most negative 64-bit integer, whose magnitude does not fit the same type.
        case 2: return zv::int_value(std::numeric_limits<std::int64_t>::min());
        case 3: return zv::int_value_from_bigint(zv::BigInteger("-123456789012345678901234567890"));
        case 4: return zv::float_value(-0.0);
        case 5: return zv::float_value(1234.5678);
        // The smallest positive subnormal double; the next case is the largest finite double.
        case 6: return zv::float_value(5e-324);
        case 7: return zv::float_value(1.7976931348623157e308);
        case 8: return zv::float_value(-kInf);
        case 9: return zv::float_value(std::numeric_limits<double>::quiet_NaN());
        case 10: return zv::complex_value(-1.5, 2.25);
        case 11: return zv::fraction_value(*zv::fraction_from_text("-22/7"));
        case 12: return zv::bool_value(true);
        default: return zv::str_value("naïve text");
    }
}

}  // namespace format_spec_fuzz

// Both results are discarded and the function always returns 0, so an input only counts as a
// finding if a call aborts or crashes.
int fuzz::format_spec(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzBytes bytes(data, size);
    const zv::RuntimeValue value = format_spec_fuzz::value_for(bytes.take_byte());
    (void)zv::value_format(value, bytes.rest());
    (void)zv::parse_format_spec(bytes.rest());
    return 0;
}
