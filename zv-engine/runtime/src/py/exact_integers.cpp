// Exact integer helpers of the operators: 128-bit intermediates made into
// runtime integers, and floor division of 64-bit integers.
#include "arith_internal.hpp"

#include <limits>

namespace zv::arith {

BigInteger bigint_from_i128(__int128 v) {
    const bool negative = v < 0;
    // The magnitude in unsigned arithmetic, so that the most negative value is safe.
    const unsigned __int128 m = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    BigInteger out = bigint_from_u64(static_cast<std::uint64_t>(m >> 64));
    out <<= 64;
    out += bigint_from_u64(static_cast<std::uint64_t>(m));
    if (negative) out = -out;
    return out;
}

RuntimeValue int_value_from_i128(__int128 v) {
    if (v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max()) {
        return int_value(static_cast<std::int64_t>(v));
    }
    return int_value_from_bigint(bigint_from_i128(v));
}

FloorDivision floor_divide_i64(std::int64_t a, std::int64_t b) {
    // INT64_MIN / -1 overflows in 64 bits; any division by -1 is exact.
    if (b == -1) return {-static_cast<__int128>(a), 0};
    std::int64_t q = a / b;
    std::int64_t r = a % b;
    if (r != 0 && ((r < 0) != (b < 0))) {
        q -= 1;
        r += b;
    }
    return {q, r};
}

}  // namespace zv::arith
