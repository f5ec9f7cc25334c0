// Pair counting: two labellings of the same samples reduced to the four
// counts of unordered sample pairs from which the Rand index, the adjusted
// Rand index and the Fowlkes-Mallows index are computed.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The Tuple of four exact Ints (together in both labellings, together in the
// first, together in the second, all pairs), each a sum of x·(x − 1) // 2
// over the cells, the row totals and the column totals of the contingency
// table of the two labellings, and of the number of samples. Labels are told
// apart by runtime equality (1 and 1.0 are one label). The caller passes two
// iterables of labels of equal length with at least two labels each. The
// kernel has no message of its own: the first failing runtime operation's
// error is returned unchanged (an empty first labelling gives an Index error).
zv::Result<zv::RuntimeValue> pair_counts(const zv::RuntimeValue& first, const zv::RuntimeValue& second);

}  // namespace orbista
