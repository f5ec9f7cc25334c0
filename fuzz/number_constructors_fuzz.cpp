// int(text), float(text) and Fraction(text) on any text.
#include "fuzz_targets.hpp"

#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

// Each of int, float and Fraction that accepts the text has its value written back through repr. A
// text that a constructor refuses just skips that step, and the target returns 0 in every case.
int fuzz::number_constructors(const std::uint8_t* data, std::size_t size) {
    const zv::RuntimeValue text = zv::str_value(std::string(reinterpret_cast<const char*>(data), size));
    if (auto n = zv::value_int(text)) (void)zv::value_repr(*n);
    if (auto x = zv::value_float(text)) (void)zv::value_repr(*x);
    if (auto q = zv::value_fraction(text)) (void)zv::value_repr(*q);
    return 0;
}
