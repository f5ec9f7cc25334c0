// The special doubles and the ends of the 64-bit integer range, named once so
// that test tables read kNaN, kInf, kMinInt, kMaxInt.
#pragma once

#include <cstdint>
#include <limits>

namespace zv_test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kMaxInt = std::numeric_limits<std::int64_t>::max();

}  // namespace zv_test
