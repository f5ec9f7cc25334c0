// The numbers of the network procedures as plain doubles: the readers hand
// over new lists of Floats, and the kernels work on flat row-major buffers of
// their values, turned back into lists only for the answer (private to the
// neural networks).
#pragma once

#include <zv/py/value.hpp>

#include <cstddef>
#include <span>
#include <vector>

namespace orbista::float_buffers {

// A rectangular matrix of doubles, row after row.
struct FloatMatrix {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<double> values;

    const double* row(std::size_t r) const { return values.data() + r * columns; }
    double at(std::size_t r, std::size_t c) const { return values[r * columns + c]; }
};

// The doubles of a rectangular list of lists of Floats, as read_matrix
// returns it.
FloatMatrix float_matrix_of(const zv::RuntimeValue& rows);

// A new list of Floats.
zv::RuntimeValue float_list(std::span<const double> xs);

// A new list of new lists of Floats, `columns` per row.
zv::RuntimeValue float_rows(std::span<const double> values, std::size_t columns);

}  // namespace orbista::float_buffers
