// The lasso's exact phase on 128-bit integers. It computes the integers the
// phase on big integers computes (the same formulas, the same fraction-free
// elimination with the same pivots), every sum, product and shift checked;
// the first that would not fit gives up before any work step is counted.
// Only then are the steps counted and the checks decided, in the order of
// the phase on big integers, so that a work limit or a rejection falls at
// the same step.
#include "lasso_word_phase.hpp"

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>

#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace orbista::lasso_word_phase {

using Wide = __int128;
using UWide = unsigned __int128;

namespace lasso_word_phase_impl {

// 128-bit arithmetic that remembers whether any result failed to fit.
struct Checked {
    bool overflow = false;

    Wide add(Wide a, Wide b) {
        Wide r = 0;
        overflow |= __builtin_add_overflow(a, b, &r);
        return r;
    }
    Wide sub(Wide a, Wide b) {
        Wide r = 0;
        overflow |= __builtin_sub_overflow(a, b, &r);
        return r;
    }
    Wide mul(Wide a, Wide b) {
        Wide r = 0;
        overflow |= __builtin_mul_overflow(a, b, &r);
        return r;
    }
    // a / d for a multiple a of d (d != 0); 0 once an overflow has happened,
    // whose a means nothing.
    Wide exact_quotient(Wide a, Wide d) {
        if (overflow) return 0;
        if (d == -1) return sub(0, a);
        return a / d;
    }
    // a · 2^shift for shift >= 0.
    Wide shl(Wide a, long shift) {
        if (a == 0) return 0;
        const UWide magnitude = a < 0 ? -static_cast<UWide>(a) : static_cast<UWide>(a);
        if (shift >= 126 || (magnitude >> (126 - shift)) != 0) {
            overflow = true;
            return 0;
        }
        return a * (static_cast<Wide>(1) << shift);
    }
};

// A 256-bit product of two 128-bit magnitudes, as (high, low) halves.
struct Product256 {
    UWide high;
    UWide low;
    friend bool operator<(const Product256& a, const Product256& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};

Product256 multiply(UWide a, UWide b) {
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const UWide p00 = static_cast<UWide>(a0) * b0;
    const UWide p01 = static_cast<UWide>(a0) * b1;
    const UWide p10 = static_cast<UWide>(a1) * b0;
    const UWide p11 = static_cast<UWide>(a1) * b1;
    const UWide middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    return {p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
            static_cast<std::uint64_t>(p00) | (middle << 64)};
}

UWide magnitude_of(Wide x) { return x < 0 ? -static_cast<UWide>(x) : static_cast<UWide>(x); }

// Where the checks of the phase end: every check passes, or the one that
// fails first.
enum class Ending { Answer, Singular, ZeroCoefficient, AtThreshold };

}  // namespace lasso_word_phase_impl

std::optional<zv::Result<LassoFit>> exact_fit(std::span<const double> xs, std::span<const double> ys, std::size_t p,
                                              const zv::RuntimeValue& alpha, const lasso_descent::ActiveSet& active) {
    using lasso_word_phase_impl::Ending;
    const std::size_t n = ys.size();
    const Wide count = static_cast<Wide>(n);

    // alpha as digits · 2^exponent, the way scaled_number reads it.
    std::int64_t a_digits = 0;
    long a_exponent = 0;
    if (alpha.is(zv::ValueKind::Float)) {
        const double a = alpha.as_float();
        const std::optional<WordScaled> scaled = word_scaled(std::span<const double>(&a, 1), 62);
        if (!scaled) return std::nullopt;
        a_digits = scaled->digits[0];
        a_exponent = scaled->exponent;
    } else if (alpha.is(zv::ValueKind::Int)) {
        a_digits = alpha.as_int();
    } else {
        return std::nullopt;
    }
    const std::optional<WordScaled> x_scaled = word_scaled(xs, 62);
    const std::optional<WordScaled> y_scaled = word_scaled(ys, 62);
    if (!x_scaled || !y_scaled) return std::nullopt;
    const long e = x_scaled->exponent;
    const long ey = y_scaled->exponent;

    lasso_word_phase_impl::Checked c;
    std::vector<Wide> S(p, 0), u(n * p), v(n);
    Wide T = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < p; ++j) S[j] += x_scaled->digits[i * p + j];
        T += y_scaled->digits[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < p; ++j) u[i * p + j] = count * x_scaled->digits[i * p + j] - S[j];
        v[i] = count * y_scaled->digits[i] - T;
    }

    // The active system and its fraction-free Gauss-Jordan elimination, each
    // column's reduced rows kept for its work.
    const std::size_t k_count = active.columns.size();
    const std::size_t width = k_count + 1;
    std::vector<Wide> M(k_count * width, 0);
    std::vector<std::size_t> reduced(k_count, 0);
    Ending ending = Ending::Answer;
    std::size_t eliminated = 0;
    Wide P = 1;
    long r = 0;
    if (k_count > 0) {
        r = std::min(ey - e, a_exponent - 2 * e);
        const Wide penalty = c.shl(c.mul(c.mul(c.mul(a_digits, count), count), count), a_exponent - 2 * e - r);
        for (std::size_t k = 0; k < k_count; ++k) {
            Wide correlation = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const Wide uik = u[i * p + active.columns[k]];
                for (std::size_t l = 0; l < k_count; ++l) {
                    M[k * width + l] = c.add(M[k * width + l], c.mul(uik, u[i * p + active.columns[l]]));
                }
                correlation = c.add(correlation, c.mul(uik, v[i]));
            }
            correlation = c.shl(correlation, ey - e - r);
            M[k * width + k_count] = active.positive[k] ? c.sub(correlation, penalty) : c.add(correlation, penalty);
        }
        if (c.overflow) return std::nullopt;
        Wide previous = 1;
        for (std::size_t col = 0; col < k_count && ending == Ending::Answer; ++col) {
            std::size_t pivot = col;
            while (pivot < k_count && M[pivot * width + col] == 0) ++pivot;
            if (pivot == k_count) {
                ending = Ending::Singular;
                break;
            }
            if (pivot != col) {
                std::swap_ranges(M.begin() + static_cast<std::ptrdiff_t>(pivot * width),
                                 M.begin() + static_cast<std::ptrdiff_t>((pivot + 1) * width),
                                 M.begin() + static_cast<std::ptrdiff_t>(col * width));
            }
            for (std::size_t row = 0; row < k_count; ++row) reduced[col] += row != col && M[row * width + col] != 0;
            const Wide pivot_value = M[col * width + col];
            for (std::size_t row = 0; row < k_count; ++row) {
                if (row == col) continue;
                const Wide entry = M[row * width + col];
                for (std::size_t j = col + 1; j < width; ++j) {
                    Wide& target = M[row * width + j];
                    target = c.exact_quotient(c.sub(c.mul(target, pivot_value), c.mul(entry, M[col * width + j])), previous);
                }
                M[row * width + col] = 0;
            }
            if (c.overflow) return std::nullopt;
            previous = pivot_value;
            ++eliminated;
        }
        if (ending == Ending::Answer) {
            P = previous;
            if (P < 0) {
                P = -P;
                for (std::size_t k = 0; k < k_count; ++k) M[k * width + k_count] = -M[k * width + k_count];
            }
        }
    }

    // The signs: the first coefficient at zero or of the wrong sign ends it.
    std::size_t signs_checked = 0;
    for (std::size_t k = 0; k < k_count && ending == Ending::Answer; ++k) {
        const Wide beta = M[k * width + k_count];
        ++signs_checked;
        if (beta == 0 || (beta > 0) != active.positive[k]) ending = Ending::ZeroCoefficient;
    }

    // ρ_i = v_i·P·2^(ey − q) − 2^(e + r − q)·Σ_k u_ik·β_k, then the
    // correlations of the inactive columns with them against the bound.
    const long q = std::min(ey, e + r);
    std::size_t inactive_checked = 0;
    std::vector<Wide> rho(n);
    if (ending == Ending::Answer) {
        for (std::size_t i = 0; i < n; ++i) {
            Wide fitted = 0;
            for (std::size_t k = 0; k < k_count; ++k) {
                fitted = c.add(fitted, c.mul(u[i * p + active.columns[k]], M[k * width + k_count]));
            }
            rho[i] = c.sub(c.shl(c.mul(v[i], P), ey - q), c.shl(fitted, e + r - q));
        }
        const long z = std::min(e + q, a_exponent);
        const Wide bound_factor = c.mul(c.mul(c.mul(c.mul(P, count), count), count), a_digits);
        const Wide bound_scale = c.shl(999999999, a_exponent - z);
        const Wide correlation_scale = c.shl(1000000000, e + q - z);
        if (c.overflow) return std::nullopt;
        const lasso_word_phase_impl::Product256 bound =
            lasso_word_phase_impl::multiply(lasso_word_phase_impl::magnitude_of(bound_factor), static_cast<UWide>(bound_scale));
        std::size_t next_active = 0;
        for (std::size_t j = 0; j < p && ending == Ending::Answer; ++j) {
            if (next_active < k_count && active.columns[next_active] == j) {
                ++next_active;
                continue;
            }
            Wide correlation = 0;
            for (std::size_t i = 0; i < n; ++i) correlation = c.add(correlation, c.mul(u[i * p + j], rho[i]));
            if (c.overflow) return std::nullopt;
            ++inactive_checked;
            // The bound is never negative: P > 0 and alpha > 0.
            if (!(lasso_word_phase_impl::multiply(lasso_word_phase_impl::magnitude_of(correlation),
                                                  static_cast<UWide>(correlation_scale)) < bound)) {
                ending = Ending::AtThreshold;
            }
        }
    }

    // b = 2^q·(T·P·2^(ey − q) − 2^(e + r − q)·Σ_k S_k·β_k) / (n·P).
    Wide b_numerator = 0;
    Wide b_denominator = 0;
    if (ending == Ending::Answer) {
        Wide fitted = 0;
        for (std::size_t k = 0; k < k_count; ++k) fitted = c.add(fitted, c.mul(S[active.columns[k]], M[k * width + k_count]));
        b_numerator = c.sub(c.shl(c.mul(T, P), ey - q), c.shl(fitted, e + r - q));
        b_denominator = c.mul(P, count);
        if (c.overflow) return std::nullopt;
    }

    // Everything fits: the steps and the checks in their order.
    const auto counted = [&]() -> zv::Result<LassoFit> {
        // The work of the same steps on Fractions up to the active system: the
        // means, the centred values and n·alpha.
        TRY_STATUS(zv::work_steps(p * (n + 1) + n * p + 2 * n + 2));
        if (k_count > 0) {
            TRY_STATUS(zv::work_steps(k_count * (2 * n * k_count + 2 * n + 2)));
            for (std::size_t col = 0; col < eliminated; ++col) {
                TRY_STATUS(zv::work_steps(integer_least_squares::column_work(k_count, col, reduced[col])));
            }
            TRY_STATUS(ensure(ending != Ending::Singular, kSingularSystemMessage));
            TRY_STATUS(zv::work_steps(k_count));
            for (std::size_t k = 0; k < signs_checked; ++k) {
                const bool last = k + 1 == signs_checked;
                if (last && ending == Ending::ZeroCoefficient && M[k * width + k_count] == 0) break;
                TRY_STATUS(zv::work_steps(2));
            }
            TRY_STATUS(ensure(ending != Ending::ZeroCoefficient,
                              "the lasso solution is degenerate (a coefficient sits exactly at zero)"));
        }
        TRY_STATUS(zv::work_steps(n * (2 * p + 1) + 1));
        for (std::size_t j = 0; j < inactive_checked; ++j) TRY_STATUS(zv::work_steps(2 * n + 1));
        TRY_STATUS(ensure(ending != Ending::AtThreshold,
                          "the lasso solution is degenerate (an inactive feature is exactly at the threshold)"));
        TRY_STATUS(zv::work_steps(2 * p + 1));

        LassoFit fit;
        fit.w.assign(p, zv::fraction_value(zv::ExactRational(0)));
        const zv::BigInteger big_P = bigint_from_i128(P);
        for (std::size_t k = 0; k < k_count; ++k) {
            fit.w[active.columns[k]] = zv::fraction_value(scaled_ratio(bigint_from_i128(M[k * width + k_count]), r, big_P));
        }
        fit.b = zv::fraction_value(scaled_ratio(bigint_from_i128(b_numerator), q, bigint_from_i128(b_denominator)));
        return fit;
    };
    return counted();
}

}  // namespace orbista::lasso_word_phase
