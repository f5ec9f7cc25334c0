// The input matrix X of the scalers, read and checked once, every entry as the
// exact Fraction of its double (private to the preprocessing procedures).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista::exact_matrix {

// The matrix read and checked, every entry as an exact Fraction, row by row.
using ExactRows = std::vector<std::vector<zv::RuntimeValue>>;

// read_matrix of "X" (at least one row and one column), every entry turned
// into its Fraction.
zv::Result<ExactRows> read_exact_matrix(const zv::RuntimeValue& x);

// The entries of a matrix read_matrix accepted, as Fractions, row by row.
zv::Result<ExactRows> exact_rows(const zv::RuntimeValue& rows);

// A matrix read_matrix accepted (its entries are Floats), column by column.
std::vector<std::vector<double>> double_columns(const zv::RuntimeValue& rows);

// Each row made a List, in order.
std::vector<zv::RuntimeValue> rows_as_lists(std::vector<std::vector<zv::RuntimeValue>> rows);

}  // namespace orbista::exact_matrix
