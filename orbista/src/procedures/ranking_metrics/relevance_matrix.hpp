// The relevance rows R of the mean reciprocal rank and the mean average
// precision, and the work the exact mean over them counts (private to the
// ranking metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace orbista::relevance_matrix {

// How messages name one relevance row.
inline constexpr std::string_view kRowName = "each row of R";

// The rows of R after read_matrix (at least one row and one column).
zv::Result<std::vector<zv::RuntimeValue>> relevance_rows(const zv::RuntimeValue& R);

// The work steps of sum(values) / len(values) over `count` exact values, as
// the runtime counts them: one addition per value, then the division.
zv::Status count_mean_steps(std::uint64_t count);

}  // namespace orbista::relevance_matrix
