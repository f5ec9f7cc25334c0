// Mean reciprocal rank and mean average precision of ranked relevance rows,
// in exact fractions.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// args: R, one row of 0/1 relevance flags per query, in rank order.
// Gives the dict {"reciprocal_ranks", "mrr"}; a row without a hit counts 0.
zv::Result<zv::RuntimeValue> ml_mean_reciprocal_rank(std::vector<zv::RuntimeValue> args);
// Gives the dict {"average_precision", "map"}; every row needs a hit.
zv::Result<zv::RuntimeValue> ml_mean_average_precision(std::vector<zv::RuntimeValue> args);

zv::NativeResult ml_mean_reciprocal_rank_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
zv::NativeResult ml_mean_average_precision_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
