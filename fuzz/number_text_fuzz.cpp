// Number text: a double read from any text writes back (repr and JSON forms)
// and reads again to the same bits.
#include "fuzz_targets.hpp"

#include <zv/num/number_text.hpp>
#include <zv/num/parse_float.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace number_text_fuzz {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace number_text_fuzz

int fuzz::number_text(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto x = zv::parse_float_text(text);
    if (!x) return 0;
    const auto back = zv::parse_float_text(zv::float_repr(*x));
    if (!back) std::abort();
    if (std::isnan(*x) ? !std::isnan(*back) : !number_text_fuzz::same_bits(*x, *back)) std::abort();
    (void)zv::float_number_text(*x);
    for (unsigned digits : {1u, 6u, 12u, 17u}) (void)zv::format_number(*x, digits);
    return 0;
}
