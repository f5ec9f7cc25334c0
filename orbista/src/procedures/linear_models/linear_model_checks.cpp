// The shared check of a linear model's arguments and the exact squared-loss
// gradient. The gradient is exact so that a loss of exactly zero, or a
// gradient that vanishes at the optimum, is reported as zero rather than as
// rounding noise. The arithmetic runs on integers over powers of two (every
// double is one), so only the reported values become Fractions.
#include <orbista/procedures/linear_models/linear_model_checks.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_scaled.hpp>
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
#include <optional>
#include <span>
#include <type_traits>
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

// The linear model's data on integers: X (n rows of d) over 2^x_exponent,
// y over 2^y_exponent; big integers, or 128-bit words on the fast road.
template <class T>
struct ScaledData {
    std::size_t n = 0;
    std::size_t d = 0;
    std::vector<T> X;
    long x_exponent = 0;
    std::vector<T> y;
    long y_exponent = 0;
};

using integer_least_squares::NumberOf;
using integer_least_squares::scale_list;
using integer_least_squares::scale_number;
using integer_least_squares::ScaledList;

template <class T>
bool scaled_data(const RuntimeValue& Xm, const RuntimeValue& ym, std::size_t d, ScaledData<T>& data) {
    const Rows rows = linear_support::rows_of(Xm);
    const std::vector<double> targets = shortcuts::floats_of(ym);
    data.n = std::min(rows.size(), targets.size());
    data.d = d;
    std::vector<double> xs;
    xs.reserve(data.n * d);
    for (std::size_t i = 0; i < data.n; ++i) {
        for (std::size_t j = 0; j < d; ++j) xs.push_back(rows[i][j].as_float());
    }
    ScaledList<T> X;
    ScaledList<T> y;
    if (!scale_list(xs, X) || !scale_list(std::span<const double>(targets.data(), data.n), y)) return false;
    data.X = std::move(X.digits);
    data.x_exponent = X.exponent;
    data.y = std::move(y.digits);
    data.y_exponent = y.exponent;
    return true;
}

// The residuals m·(x_i·w + b − y_i) = R_i · 2^exponent on integers for
// weights W_j · 2^w_exponent, a bias B · 2^b_exponent and a whole factor m
// of the targets (the caller's common denominator).
template <class T>
struct ScaledResiduals {
    std::vector<T> R;
    long exponent = 0;
};

template <class T>
bool residuals(const ScaledData<T>& data, const std::vector<T>& W, long w_exponent, const T& B, long b_exponent,
               const T& m, ScaledResiduals<T>& out) {
    const long product_exponent = data.x_exponent + w_exponent;
    const long e = std::min({product_exponent, b_exponent, data.y_exponent});
    T bias = B;
    T target{};
    if (!integer_steps::shift_up(bias, b_exponent - e)) return false;
    out.exponent = e;
    out.R.assign(data.n, T(0));
    for (std::size_t i = 0; i < data.n; ++i) {
        T& r = out.R[i];
        for (std::size_t j = 0; j < data.d; ++j) {
            if (!integer_steps::add_product(r, data.X[i * data.d + j], W[j])) return false;
        }
        if (!integer_steps::shift_up(r, product_exponent - e) || !integer_steps::add_product(r, bias, T(1))) return false;
        if (!integer_steps::product_of(target, data.y[i], m) || !integer_steps::shift_up(target, data.y_exponent - e) ||
            !integer_steps::sub_product(r, target, T(1))) {
            return false;
        }
    }
    return true;
}

using integer_steps::ratio_value;

// Σ R_i² over `denominator`, the residuals' power of two squared.
template <class T>
RuntimeValue mean_square(const ScaledResiduals<T>& r, const T& denominator, bool rounded) {
    if constexpr (std::is_same_v<T, __int128>) {
        // Within one word while the sum fits; the squares of long residuals
        // go on to big integers.
        __int128 total = 0;
        bool fits = true;
        for (const __int128 x : r.R) fits = fits && integer_steps::add_product(total, x, x);
        if (fits) return ratio_value(total, 2 * r.exponent, denominator, rounded);
    }
    zv::BigInteger total;
    for (const T& x : r.R) {
        const auto& big = integer_steps::big_of(x);
        mpz_addmul(total.get_mpz_t(), big.get_mpz_t(), big.get_mpz_t());
    }
    return ratio_value(total, 2 * r.exponent, zv::BigInteger(integer_steps::big_of(denominator)), rounded);
}

// The exact loss and gradient of the model at the data's weights and bias.
template <class T>
struct Gradient {
    ScaledResiduals<T> r;
    std::vector<T> column_sums;  // Σ_i R_i·X_ij, over 2^(r.exponent + x_exponent)
    T total{};                   // Σ_i R_i, over 2^r.exponent
};

template <class T>
bool gradient(const ScaledData<T>& data, const ScaledList<T>& w, const NumberOf<T>& b, Gradient<T>& g) {
    if (!residuals(data, w.digits, w.exponent, b.digits, b.exponent, T(1), g.r)) return false;
    g.column_sums.assign(data.d, T(0));
    g.total = 0;
    for (std::size_t i = 0; i < data.n; ++i) {
        for (std::size_t j = 0; j < data.d; ++j) {
            if (!integer_steps::add_product(g.column_sums[j], g.r.R[i], data.X[i * data.d + j])) return false;
        }
        if (!integer_steps::add_product(g.total, g.r.R[i], T(1))) return false;
    }
    return true;
}

// The work the loss and gradient count on Fractions: per row a dot product
// of d pairs, the bias and the target; the sum of squares and its mean; per
// weight a dot product of n pairs, its double and mean; the residuals' sum,
// its double and mean.
std::uint64_t gradient_work(std::size_t n, std::size_t d) {
    return n * (2 * d + 2) + 2 * n + 1 + d * (2 * n + 2) + n + 2;
}

// The grad_w values: 2·sum / n at the sums' powers of two.
template <class T>
Row gradient_values(const ScaledData<T>& data, const Gradient<T>& g, const T& count, bool rounded) {
    Row values;
    values.reserve(data.d);
    const long column_exponent = g.r.exponent + data.x_exponent + 1;
    for (const T& s : g.column_sums) values.push_back(ratio_value(s, column_exponent, count, rounded));
    return values;
}

// value − factor·2^factor_exponent, both over n, as one integer over a
// common power of two: value·n·2^(value_exponent − e) − factor·2^(factor_exponent − e).
template <class T>
bool stepped(const T& value, long value_exponent, const T& factor, long factor_exponent, long e, const T& n, T& result) {
    T moved = factor;
    return integer_steps::product_of(result, value, n) && integer_steps::shift_up(result, value_exponent - e) &&
           integer_steps::shift_up(moved, factor_exponent - e) && integer_steps::sub_product(result, moved, T(1));
}

// The loss and gradient on integers of type T; nullopt when a step on words
// did not fit.
template <class T>
std::optional<RuntimeValue> loss_gradient(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                          const RuntimeValue& b, std::size_t d, bool rounded) {
    ScaledData<T> data;
    ScaledList<T> w;
    NumberOf<T> bias;
    Gradient<T> g;
    if (!scaled_data(Xm, ym, d, data) || !scale_list(shortcuts::floats_of(wm), w) || !scale_number(b, bias) ||
        !gradient(data, w, bias, g)) {
        return std::nullopt;
    }
    const T count(static_cast<long>(data.n));
    return zv::tuple_value({mean_square(g.r, count, rounded), zv::list_value(gradient_values(data, g, count, rounded)),
                            ratio_value(g.total, g.r.exponent + 1, count, rounded)});
}

// One gradient step on integers of type T; nullopt when a step on words did
// not fit.
template <class T>
std::optional<RuntimeValue> loss_step(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                      const RuntimeValue& b, const RuntimeValue& lr, std::size_t d, bool rounded) {
    ScaledData<T> data;
    ScaledList<T> w;
    NumberOf<T> bias;
    NumberOf<T> eta;
    Gradient<T> g;
    if (!scaled_data(Xm, ym, d, data) || !scale_list(shortcuts::floats_of(wm), w) || !scale_number(b, bias) ||
        !scale_number(lr, eta) || !gradient(data, w, bias, g)) {
        return std::nullopt;
    }
    const std::size_t n = data.n;
    const T count(static_cast<long>(n));

    // w − lr·grad_w and b − lr·grad_b over n and a common power of two.
    const long weight_step_exponent = eta.exponent + 1 + g.r.exponent + data.x_exponent;
    const long w_exponent = std::min(w.exponent, weight_step_exponent);
    std::vector<T> W(d);
    T product{};
    Row w_new;
    w_new.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        if (!integer_steps::product_of(product, eta.digits, g.column_sums[j]) ||
            !stepped(w.digits[j], w.exponent, product, weight_step_exponent, w_exponent, count, W[j])) {
            return std::nullopt;
        }
        w_new.push_back(ratio_value(W[j], w_exponent, count, rounded));
    }
    const long bias_step_exponent = eta.exponent + 1 + g.r.exponent;
    const long b_exponent = std::min(bias.exponent, bias_step_exponent);
    T B{};
    if (!integer_steps::product_of(product, eta.digits, g.total) ||
        !stepped(T(bias.digits), bias.exponent, product, bias_step_exponent, b_exponent, count, B)) {
        return std::nullopt;
    }

    // n·(x_i·w_new + b_new − y_i) on integers; the mean of their squares
    // over n².
    ScaledResiduals<T> after;
    T cube{};
    if (!residuals(data, W, w_exponent, B, b_exponent, count, after) || !integer_steps::product_of(cube, count, count) ||
        !integer_steps::product_of(cube, cube, count)) {
        return std::nullopt;
    }
    return zv::tuple_value({zv::list_value(std::move(w_new)), ratio_value(B, b_exponent, count, rounded),
                            mean_square(g.r, count, rounded), mean_square(after, cube, rounded)});
}

// A row shorter than w breaks the contract of the check.
bool rows_cover(const RuntimeValue& Xm, std::size_t d) {
    for (const RuntimeValue& row : shortcuts::items_of(Xm)) {
        if (shortcuts::items_of(row).size() < d) return false;
    }
    return true;
}

}  // namespace linear_model_checks_impl

// On 128-bit words while they hold the values, else on big integers.
Result<RuntimeValue> squared_loss_gradient(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                           const RuntimeValue& b, bool rounded) {
    namespace impl = linear_model_checks_impl;
    const std::size_t d = TRY(zv::value_len(wm)).as_int();
    if (!impl::rows_cover(Xm, d)) return zv::index_error();
    const std::size_t n = std::min(TRY(zv::value_len(Xm)).as_int(), TRY(zv::value_len(ym)).as_int());
    TRY_STATUS(zv::work_steps(impl::gradient_work(n, d)));
    if (std::optional<RuntimeValue> words = impl::loss_gradient<__int128>(Xm, ym, wm, b, d, rounded)) return std::move(*words);
    return *impl::loss_gradient<zv::BigInteger>(Xm, ym, wm, b, d, rounded);
}

Result<RuntimeValue> squared_loss_step(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                       const RuntimeValue& b, const RuntimeValue& lr, bool rounded) {
    namespace impl = linear_model_checks_impl;
    const std::size_t d = TRY(zv::value_len(wm)).as_int();
    if (!impl::rows_cover(Xm, d)) return zv::index_error();
    const std::size_t n = std::min(TRY(zv::value_len(Xm)).as_int(), TRY(zv::value_len(ym)).as_int());
    // The gradient, the new weights and bias (a product and a difference
    // each), then per row a dot product of d terms added up, the bias, the
    // target and the square, and the mean of the squares.
    TRY_STATUS(zv::work_steps(impl::gradient_work(n, d) + 2 * d + 2 + n * (2 * d + 3) + n + 1));
    if (std::optional<RuntimeValue> words = impl::loss_step<__int128>(Xm, ym, wm, b, lr, d, rounded)) return std::move(*words);
    return *impl::loss_step<zv::BigInteger>(Xm, ym, wm, b, lr, d, rounded);
}

}  // namespace orbista
