// Doubles compared by their bits, so that -0.0 and 0.0 differ and a NaN
// matches only the same NaN.
#pragma once

#include <bit>
#include <cstdint>

namespace zv_test {

inline bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace zv_test
