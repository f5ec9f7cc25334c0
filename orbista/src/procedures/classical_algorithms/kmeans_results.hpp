// The results of the k-means kernels as the k-means procedures answer them
// (private to the classical algorithms).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <utility>

namespace orbista::kmeans_results {

// The two items of a pair a kernel returned.
std::pair<zv::RuntimeValue, zv::RuntimeValue> kmeans_unpack_pair(const zv::RuntimeValue& pair);

// Exact means made Floats, into new lists, row by row.
zv::Result<zv::RuntimeValue> kmeans_float_rows(const zv::RuntimeValue& rows);

}  // namespace orbista::kmeans_results
