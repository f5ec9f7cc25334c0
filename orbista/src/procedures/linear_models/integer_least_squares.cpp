// Least squares with an intercept on integers over powers of two.
#include <orbista/procedures/linear_models/integer_least_squares.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>

#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista::integer_least_squares {

namespace integer_least_squares_impl {

// One column of the elimination with its pivot in place at M[col][col]:
// every other row becomes (pivot·row − entry·pivot row) / previous pivot to
// the right of the column (an exact division) and 0 in the column.
void reduce_column(IntegerMatrix& M, std::size_t col, const zv::BigInteger& previous, zv::BigInteger& product) {
    const zv::BigInteger& pivot = M.at(col, col);
    for (std::size_t r = 0; r < M.rows; ++r) {
        if (r == col) continue;
        const zv::BigInteger& entry = M.at(r, col);
        for (std::size_t j = col + 1; j < M.columns; ++j) {
            zv::BigInteger& target = M.at(r, j);
            mpz_mul(product.get_mpz_t(), entry.get_mpz_t(), M.at(col, j).get_mpz_t());
            mpz_mul(target.get_mpz_t(), target.get_mpz_t(), pivot.get_mpz_t());
            mpz_sub(target.get_mpz_t(), target.get_mpz_t(), product.get_mpz_t());
            mpz_divexact(target.get_mpz_t(), target.get_mpz_t(), previous.get_mpz_t());
        }
        M.at(r, col) = 0;
    }
}

// The column of binary values of the Floats at `column` of each row.
std::vector<double> column_doubles(const std::vector<std::vector<zv::RuntimeValue>>& rows, std::size_t column) {
    std::vector<double> values;
    values.reserve(rows.size());
    for (const std::vector<zv::RuntimeValue>& row : rows) values.push_back(row[column].as_float());
    return values;
}

}  // namespace integer_least_squares_impl

zv::Result<std::uint64_t> eliminate(IntegerMatrix& M, zv::BigInteger& last_pivot) {
    const std::size_t n = M.rows;
    std::uint64_t counted = 0;
    zv::BigInteger previous = 1;
    zv::BigInteger product;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (pivot < n && sgn(M.at(pivot, col)) == 0) ++pivot;
        TRY_STATUS(ensure(pivot < n, kSingularSystemMessage));
        if (pivot != col) {
            std::swap_ranges(M.entries.begin() + static_cast<std::ptrdiff_t>(pivot * M.columns),
                             M.entries.begin() + static_cast<std::ptrdiff_t>((pivot + 1) * M.columns),
                             M.entries.begin() + static_cast<std::ptrdiff_t>(col * M.columns));
        }
        std::size_t reduced_rows = 0;
        for (std::size_t r = 0; r < n; ++r) reduced_rows += r != col && sgn(M.at(r, col)) != 0;
        const std::uint64_t work = column_work(n, col, reduced_rows);
        TRY_STATUS(zv::work_steps(work));
        counted += work;
        integer_least_squares_impl::reduce_column(M, col, previous, product);
        previous = M.at(col, col);
    }
    last_pivot = std::move(previous);
    return counted;
}

ScaledDesign scaled_design(const std::vector<std::vector<zv::RuntimeValue>>& rows,
                           std::span<const zv::RuntimeValue> targets) {
    const std::size_t n = rows.size();
    const std::size_t p = rows[0].size() + 1;
    ScaledDesign design;
    design.Z = IntegerMatrix(n, p);
    for (std::size_t i = 0; i < n; ++i) design.Z.at(i, 0) = 1;
    for (std::size_t j = 1; j < p; ++j) {
        // Each column over its own power of two: the fit's values do not
        // depend on the columns' scales.
        BinaryScaled column = binary_scaled(integer_least_squares_impl::column_doubles(rows, j - 1));
        for (std::size_t i = 0; i < n; ++i) design.Z.at(i, j) = std::move(column.digits[i]);
    }
    std::vector<double> y;
    y.reserve(targets.size());
    for (const zv::RuntimeValue& target : targets) y.push_back(target.as_float());
    BinaryScaled scaled_y = binary_scaled(y);
    design.y = std::move(scaled_y.digits);
    design.y_exponent = scaled_y.exponent;
    return design;
}

IntegerMatrix normal_equations_of(const ScaledDesign& design, std::size_t begin, std::size_t end, std::size_t extra) {
    const std::size_t p = design.Z.columns;
    IntegerMatrix M(p, p + extra + 1);
    for (std::size_t r = begin; r < end; ++r) {
        const std::span<const zv::BigInteger> z = design.Z.row(r);
        for (std::size_t a = 0; a < p; ++a) {
            if (sgn(z[a]) == 0) continue;
            for (std::size_t c = a; c < p; ++c) mpz_addmul(M.at(a, c).get_mpz_t(), z[a].get_mpz_t(), z[c].get_mpz_t());
            mpz_addmul(M.at(a, p + extra).get_mpz_t(), z[a].get_mpz_t(), design.y[r].get_mpz_t());
        }
    }
    for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t c = 0; c < a; ++c) M.at(a, c) = M.at(c, a);
    }
    return M;
}

void subtract_rows(const ScaledDesign& design, std::size_t begin, std::size_t end, IntegerMatrix& M) {
    const std::size_t p = design.Z.columns;
    for (std::size_t r = begin; r < end; ++r) {
        const std::span<const zv::BigInteger> z = design.Z.row(r);
        for (std::size_t a = 0; a < p; ++a) {
            if (sgn(z[a]) == 0) continue;
            for (std::size_t c = 0; c < p; ++c) mpz_submul(M.at(a, c).get_mpz_t(), z[a].get_mpz_t(), z[c].get_mpz_t());
            mpz_submul(M.at(a, p).get_mpz_t(), z[a].get_mpz_t(), design.y[r].get_mpz_t());
        }
    }
}

ScaledNumber scaled_number(const zv::RuntimeValue& v) {
    if (v.is(zv::ValueKind::Float)) {
        const double x = v.as_float();
        BinaryScaled s = binary_scaled(std::span<const double>(&x, 1));
        return {std::move(s.digits[0]), s.exponent};
    }
    if (v.is(zv::ValueKind::BigInt)) return {v.as_bigint(), 0};
    return {zv::BigInteger(static_cast<long>(v.as_int())), 0};
}

void scale_by_squared_power(zv::ExactRational& q, long exponent) {
    if (exponent > 0) {
        mpq_mul_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(2 * exponent));
    } else if (exponent < 0) {
        mpq_div_2exp(q.get_mpq_t(), q.get_mpq_t(), static_cast<mp_bitcnt_t>(-2 * exponent));
    }
}

}  // namespace orbista::integer_least_squares
