// The grids of the truth-table figure: a truth table with one row per
// assignment of 0 and 1 to the variables, and for more variables a Karnaugh
// map whose rows and columns follow the Gray code. Row r gives variable j
// (0-based) the bit (r >> (n - 1 - j)) & 1: the first variable is the most
// significant bit and row 0 sets every variable to 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// One column of a truth table; values[r] belongs to row r, and rows past the
// end of the list have no value.
struct TruthColumn {
    std::string name;
    std::vector<std::optional<double>> values;
};

// The body text: the note line, the headings, the rule lines, one row per
// assignment (a value of 0 shaded apart from the others, "-" for no value)
// and the ring round the ringed row.
std::string draw_truth_table(std::span<const std::string> variables, std::span<const TruthColumn> columns,
                             std::optional<std::size_t> ringed_row, std::string_view note);

// The body text: the first floor(n / 2) variables along the rows, the others
// along the columns, both in Gray-code order, so that neighbouring cells
// differ in one variable; values indexed by the row number r above.
std::string draw_karnaugh_map(std::span<const std::string> variables, std::span<const std::optional<double>> values,
                              std::optional<std::size_t> ringed_cell, std::string_view note);

// Bits k - 1 down to 0 of the value as "0"/"1" characters; "" for k = 0.
std::string binary_digits(std::uint64_t value, std::size_t k);

// Whether no column holds two or more values (also for no column).
bool all_columns_sparse(std::span<const TruthColumn> columns);

// The names of the columns other than `name`, in order.
std::vector<std::string> names_except(std::span<const TruthColumn> columns, std::string_view name);

}  // namespace zv
