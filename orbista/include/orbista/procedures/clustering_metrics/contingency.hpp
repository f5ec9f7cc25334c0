// Contingency tables of two labellings and the information measures built on
// them: the mutual information of a table and the entropy of a labelling from
// its class sizes, in nats. Shared by the clustering-metric and
// information-theory procedures, the pair counts of the Rand indices and the
// entropy criterion of the decision-stump split search.
//
// The kernels compute on runtime values with the runtime's semantics (exact
// Int counts and sums, float logarithms, exactly rounded sums), reject
// nothing and pass the first failing runtime operation's error back unchanged:
// callers check their labels first.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orbista {

// The table of labelling `a` (rows) against labelling `b` (columns): a new list
// with one row per distinct label of `a` in ascending order, each a new list
// holding one Int count per distinct label of `b` in ascending order. Cell
// (i, j) counts the positions, up to the end of the shorter labelling, whose
// a-label is the i-th smallest and whose b-label is the j-th smallest. Labels
// equal by the runtime's equality (1 and 1.0) are one label.
// Example: a = [2, 0, 2, 1], b = [7, 3, 3, 7] give [[1, 0], [0, 1], [1, 1]].
zv::Result<zv::RuntimeValue> contingency_table(const zv::RuntimeValue& a, const zv::RuntimeValue& b);

// The same table as machine counts, with its row and column sums and the
// number n of positions counted; at the same work steps, or at none for a
// caller whose own steps stand for the counting.
struct ContingencyCounts {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<std::int64_t> cells;  // row-major
    std::vector<std::int64_t> row_sums;
    std::vector<std::int64_t> column_sums;
    std::int64_t n = 0;
};
zv::Result<ContingencyCounts> contingency_counts(const zv::RuntimeValue& a, const zv::RuntimeValue& b,
                                                bool counts_steps = true);

// The true quotient of two whole numbers of at most 2^63, correctly rounded
// as the runtime's division of Ints gives it.
double whole_quotient(std::int64_t numerator, std::int64_t denominator);

// table_information of the table of `counts` and its n, in the same
// operations on doubles and at the same work steps. The products n * n_ij
// and a_i * b_j must fit in 64 bits (n below 2^31 is enough).
zv::Result<double> counts_information(const ContingencyCounts& counts);

// labelling_entropy of a list of the Ints `sizes`, in the same operations on
// doubles and at the same work steps.
zv::Result<double> sizes_entropy(std::span<const std::int64_t> sizes);

// The mutual information, in nats, of a contingency table whose cells add up to
// the Int n: the exactly rounded sum, over the cells n_ij > 0 in row-major
// order, of (n_ij / n) * log((n * n_ij) / (a_i * b_j)), with a_i the row sums
// and b_j the column sums (the number of columns taken from the first row).
// A Float; 0.0 exactly for independent labellings. A table without rows fails
// with the runtime's Index error.
zv::Result<zv::RuntimeValue> table_information(const zv::RuntimeValue& table, const zv::RuntimeValue& n);

// The entropy, in nats, of a labelling given by its class sizes: the sizes
// greater than 0, in order, each divided by the runtime sum of all sizes, then
// distribution_entropy of these shares. A Float; a single positive size, or
// none at all, gives -0.0.
zv::Result<zv::RuntimeValue> labelling_entropy(const zv::RuntimeValue& counts);

// The class sizes of a labelling: for each distinct label (runtime equality),
// in order of first appearance, the number of elements equal to it (the
// list's "count"), as a new list of Ints. labelling_entropy of it is the
// entropy of the labelling.
zv::Result<zv::RuntimeValue> first_appearance_counts(const zv::RuntimeValue& labels);

}  // namespace orbista
