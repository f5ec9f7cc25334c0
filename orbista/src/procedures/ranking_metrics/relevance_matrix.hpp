// The relevance rows R of the mean reciprocal rank and the mean average
// precision, and the exact mean both take over them (private to the ranking
// metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <string_view>
#include <vector>

namespace orbista::relevance_matrix {

// How messages name one relevance row.
inline constexpr std::string_view kRowName = "each row of R";

// The rows of R after read_matrix (at least one row and one column).
zv::Result<std::vector<zv::RuntimeValue>> relevance_rows(const zv::RuntimeValue& R);

// sum(values) / len(values), exact over fractions.
zv::Result<zv::RuntimeValue> exact_mean(std::vector<zv::RuntimeValue> values);

}  // namespace orbista::relevance_matrix
