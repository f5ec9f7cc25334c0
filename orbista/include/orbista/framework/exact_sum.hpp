// The correctly rounded sum of a short list of doubles without a heap
// allocation: the same value and the same errors as the runtime's fsum.
#pragma once

#include <zv/base/result.hpp>

#include <span>

namespace orbista {

// fsum of xs: the exact sum rounded once, ties to even. Its exact partials
// live on the stack; lists that need more of them, or that hold an infinity,
// a NaN or partial sums beyond the double range, are summed by the runtime's
// fsum, which gives those their values and errors.
zv::Result<double> exact_sum(std::span<const double> xs);

}  // namespace orbista
