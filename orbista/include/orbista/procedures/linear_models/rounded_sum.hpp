// math.fsum of a few doubles without the partials' list: when no partial sum
// can leave the doubles, no term lies below the normal range and all of them
// fit one 128-bit integer over their lowest power of two, that integer is
// the exact sum and its conversion the correctly rounded one, the value the
// runtime's fsum gives. Anything else goes to the runtime's fsum.
#pragma once

#include <zv/base/result.hpp>

#include <span>

namespace orbista::rounded_sum {

// zv::fsum_doubles(xs): the same value, or the same error.
zv::Result<double> fsum(std::span<const double> xs);

}  // namespace orbista::rounded_sum
