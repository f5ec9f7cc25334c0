// The shared check of a linear model's arguments and the exact squared-loss
// gradient. The gradient is exact so that a loss of exactly zero, or a
// gradient that vanishes at the optimum, is reported as zero rather than as
// rounding noise. The arithmetic runs on integers over powers of two (every
// double is one), so only the reported values become Fractions.
#include <orbista/procedures/linear_models/linear_model_checks.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> linear_model_check(const RuntimeValue& X, const RuntimeValue& y, const RuntimeValue& w,
                                        const RuntimeValue& b) {
    RuntimeValue Xm = TRY(read_matrix("X", X, 1, 1));
    RuntimeValue ym = TRY(read_number_vector("y", y, 1));
    RuntimeValue wm = TRY(read_number_vector("w", w, 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(ym)), TRY(zv::value_len(Xm))),
                      "y needs one value per row of X"));
    const RuntimeValue first_row = TRY(zv::value_getitem(Xm, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(wm)), TRY(zv::value_len(first_row))),
                      "w needs one weight per column of X"));
    TRY_STATUS(require_finite("b", b));
    return zv::tuple_value({std::move(Xm), std::move(ym), std::move(wm)});
}

namespace linear_model_checks_impl {

// The Floats of a list over one power of two.
BinaryScaled scaled_floats(const Row& values) {
    std::vector<double> xs;
    xs.reserve(values.size());
    for (const RuntimeValue& v : values) xs.push_back(v.as_float());
    return binary_scaled(xs);
}

// The linear model's data on integers: X (n rows of d) over 2^x_exponent,
// y over 2^y_exponent.
struct ScaledData {
    std::size_t n = 0;
    std::size_t d = 0;
    std::vector<zv::BigInteger> X;
    long x_exponent = 0;
    std::vector<zv::BigInteger> y;
    long y_exponent = 0;
};

ScaledData scaled_data(const RuntimeValue& Xm, const RuntimeValue& ym, std::size_t d) {
    const Rows rows = linear_support::rows_of(Xm);
    const Row targets = shortcuts::items_of(ym);
    ScaledData data;
    data.n = std::min(rows.size(), targets.size());
    data.d = d;
    std::vector<double> xs;
    xs.reserve(data.n * d);
    for (std::size_t i = 0; i < data.n; ++i) {
        for (std::size_t j = 0; j < d; ++j) xs.push_back(rows[i][j].as_float());
    }
    BinaryScaled X = binary_scaled(xs);
    data.X = std::move(X.digits);
    data.x_exponent = X.exponent;
    BinaryScaled y = scaled_floats(targets);
    data.y = std::move(y.digits);
    data.y_exponent = y.exponent;
    return data;
}

// The residuals m·(x_i·w + b − y_i) = R_i · 2^exponent on integers for
// weights W_j · 2^w_exponent, a bias B · 2^b_exponent and a whole factor m
// of the targets (the caller's common denominator).
struct ScaledResiduals {
    std::vector<zv::BigInteger> R;
    long exponent = 0;
};

ScaledResiduals residuals(const ScaledData& data, const std::vector<zv::BigInteger>& W, long w_exponent,
                          const zv::BigInteger& B, long b_exponent, unsigned long m) {
    const long product_exponent = data.x_exponent + w_exponent;
    const long e = std::min({product_exponent, b_exponent, data.y_exponent});
    zv::BigInteger bias, target;
    mpz_mul_2exp(bias.get_mpz_t(), B.get_mpz_t(), static_cast<mp_bitcnt_t>(b_exponent - e));
    ScaledResiduals out;
    out.exponent = e;
    out.R.resize(data.n);
    for (std::size_t i = 0; i < data.n; ++i) {
        zv::BigInteger& r = out.R[i];
        for (std::size_t j = 0; j < data.d; ++j) mpz_addmul(r.get_mpz_t(), data.X[i * data.d + j].get_mpz_t(), W[j].get_mpz_t());
        mpz_mul_2exp(r.get_mpz_t(), r.get_mpz_t(), static_cast<mp_bitcnt_t>(product_exponent - e));
        r += bias;
        mpz_mul_ui(target.get_mpz_t(), data.y[i].get_mpz_t(), m);
        mpz_mul_2exp(target.get_mpz_t(), target.get_mpz_t(), static_cast<mp_bitcnt_t>(data.y_exponent - e));
        r -= target;
    }
    return out;
}

// Σ R_i² as a Fraction over `denominator`, the residuals' power of two squared.
RuntimeValue mean_square(const ScaledResiduals& r, const zv::BigInteger& denominator) {
    zv::BigInteger total;
    for (const zv::BigInteger& x : r.R) mpz_addmul(total.get_mpz_t(), x.get_mpz_t(), x.get_mpz_t());
    return zv::fraction_value(scaled_ratio(total, 2 * r.exponent, denominator));
}

// The exact loss and gradient of the model at the data's weights and bias.
struct Gradient {
    ScaledResiduals r;
    std::vector<zv::BigInteger> column_sums;  // Σ_i R_i·X_ij, over 2^(r.exponent + x_exponent)
    zv::BigInteger total;                     // Σ_i R_i, over 2^r.exponent
};

Gradient gradient(const ScaledData& data, const BinaryScaled& w, const integer_least_squares::ScaledNumber& b) {
    Gradient g;
    g.r = residuals(data, w.digits, w.exponent, b.digits, b.exponent, 1);
    g.column_sums.resize(data.d);
    for (std::size_t i = 0; i < data.n; ++i) {
        for (std::size_t j = 0; j < data.d; ++j) {
            mpz_addmul(g.column_sums[j].get_mpz_t(), g.r.R[i].get_mpz_t(), data.X[i * data.d + j].get_mpz_t());
        }
        g.total += g.r.R[i];
    }
    return g;
}

}  // namespace linear_model_checks_impl

namespace linear_model_checks_impl {

// The work the loss and gradient count on Fractions: per row a dot product
// of d pairs, the bias and the target; the sum of squares and its mean; per
// weight a dot product of n pairs, its double and mean; the residuals' sum,
// its double and mean.
std::uint64_t gradient_work(std::size_t n, std::size_t d) {
    return n * (2 * d + 2) + 2 * n + 1 + d * (2 * n + 2) + n + 2;
}

// The grad_w and grad_b values: 2·sum / n at the sums' powers of two.
std::vector<RuntimeValue> gradient_values(const ScaledData& data, const Gradient& g, const zv::BigInteger& count) {
    std::vector<RuntimeValue> values;
    values.reserve(data.d + 1);
    const long column_exponent = g.r.exponent + data.x_exponent + 1;
    for (const zv::BigInteger& s : g.column_sums) values.push_back(zv::fraction_value(scaled_ratio(s, column_exponent, count)));
    values.push_back(zv::fraction_value(scaled_ratio(g.total, g.r.exponent + 1, count)));
    return values;
}

// value − factor·2^factor_exponent, both over n, as one integer over a
// common power of two: value·n·2^(value_exponent − e) − factor·2^(factor_exponent − e).
zv::BigInteger stepped(const zv::BigInteger& value, long value_exponent, const zv::BigInteger& factor,
                       long factor_exponent, long e, unsigned long n) {
    zv::BigInteger result, moved;
    mpz_mul_ui(result.get_mpz_t(), value.get_mpz_t(), n);
    mpz_mul_2exp(result.get_mpz_t(), result.get_mpz_t(), static_cast<mp_bitcnt_t>(value_exponent - e));
    mpz_mul_2exp(moved.get_mpz_t(), factor.get_mpz_t(), static_cast<mp_bitcnt_t>(factor_exponent - e));
    result -= moved;
    return result;
}

}  // namespace linear_model_checks_impl

Result<RuntimeValue> squared_loss_gradient(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                           const RuntimeValue& b) {
    const Row weights = shortcuts::items_of(wm);
    // A row shorter than w breaks the contract of the check.
    for (const RuntimeValue& row : shortcuts::items_of(Xm)) {
        if (shortcuts::items_of(row).size() < weights.size()) return zv::index_error();
    }
    const linear_model_checks_impl::ScaledData data = linear_model_checks_impl::scaled_data(Xm, ym, weights.size());
    TRY_STATUS(zv::work_steps(linear_model_checks_impl::gradient_work(data.n, data.d)));
    const linear_model_checks_impl::Gradient g = linear_model_checks_impl::gradient(data, linear_model_checks_impl::scaled_floats(weights), integer_least_squares::scaled_number(b));
    const zv::BigInteger count(static_cast<unsigned long>(data.n));
    std::vector<RuntimeValue> grads = linear_model_checks_impl::gradient_values(data, g, count);
    RuntimeValue grad_b = std::move(grads.back());
    grads.pop_back();
    return zv::tuple_value({linear_model_checks_impl::mean_square(g.r, count), zv::list_value(std::move(grads)), std::move(grad_b)});
}

Result<RuntimeValue> squared_loss_step(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                       const RuntimeValue& b, const RuntimeValue& lr) {
    const Row weight_items = shortcuts::items_of(wm);
    for (const RuntimeValue& row : shortcuts::items_of(Xm)) {
        if (shortcuts::items_of(row).size() < weight_items.size()) return zv::index_error();
    }
    const linear_model_checks_impl::ScaledData data = linear_model_checks_impl::scaled_data(Xm, ym, weight_items.size());
    const std::size_t n = data.n;
    const std::size_t d = data.d;
    // The gradient, the new weights and bias (a product and a difference
    // each), then per row a dot product of d terms added up, the bias, the
    // target and the square, and the mean of the squares.
    TRY_STATUS(zv::work_steps(linear_model_checks_impl::gradient_work(n, d) + 2 * d + 2 + n * (2 * d + 3) + n + 1));
    const BinaryScaled w = linear_model_checks_impl::scaled_floats(weight_items);
    const integer_least_squares::ScaledNumber bias = integer_least_squares::scaled_number(b);
    const integer_least_squares::ScaledNumber eta = integer_least_squares::scaled_number(lr);
    const linear_model_checks_impl::Gradient g = linear_model_checks_impl::gradient(data, w, bias);
    const zv::BigInteger count(static_cast<unsigned long>(n));
    std::vector<RuntimeValue> grads = linear_model_checks_impl::gradient_values(data, g, count);

    // w − lr·grad_w and b − lr·grad_b over n and a common power of two.
    const long weight_step_exponent = eta.exponent + 1 + g.r.exponent + data.x_exponent;
    const long w_exponent = std::min(w.exponent, weight_step_exponent);
    std::vector<zv::BigInteger> W(d);
    zv::BigInteger product;
    std::vector<RuntimeValue> w_new;
    w_new.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        mpz_mul(product.get_mpz_t(), eta.digits.get_mpz_t(), g.column_sums[j].get_mpz_t());
        W[j] = linear_model_checks_impl::stepped(w.digits[j], w.exponent, product, weight_step_exponent, w_exponent, n);
        w_new.push_back(zv::fraction_value(scaled_ratio(W[j], w_exponent, count)));
    }
    const long bias_step_exponent = eta.exponent + 1 + g.r.exponent;
    const long b_exponent = std::min(bias.exponent, bias_step_exponent);
    mpz_mul(product.get_mpz_t(), eta.digits.get_mpz_t(), g.total.get_mpz_t());
    const zv::BigInteger B = linear_model_checks_impl::stepped(bias.digits, bias.exponent, product, bias_step_exponent, b_exponent, n);

    // n·(x_i·w_new + b_new − y_i) on integers; the mean of their squares
    // over n².
    const linear_model_checks_impl::ScaledResiduals after = linear_model_checks_impl::residuals(data, W, w_exponent, B, b_exponent, n);
    const zv::BigInteger cube = count * count * count;
    return zv::tuple_value({zv::list_value(std::move(w_new)), zv::fraction_value(scaled_ratio(B, b_exponent, count)),
                            linear_model_checks_impl::mean_square(g.r, count), linear_model_checks_impl::mean_square(after, cube)});
}

}  // namespace orbista
