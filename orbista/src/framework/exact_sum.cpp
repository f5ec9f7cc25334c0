// Shewchuk's exact partials in a fixed array: after each addition they are
// non-zero, non-overlapping and increasing in magnitude, and their exact sum
// is that of the values added so far.
#include <orbista/framework/exact_sum.hpp>

#include <zv/py/builtins.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace orbista {

namespace exact_sum_impl {

// Ordinary lists need a handful of partials; more than this many can only
// come from values spread over a huge range of magnitudes.
constexpr std::size_t kPartialsCapacity = 32;

class StackPartials {
public:
    // Adds a finite x; false when a partial sum is not finite or the
    // partials would outgrow the array.
    bool add(double x) {
        std::size_t kept = 0;
        for (std::size_t j = 0; j < count_; ++j) {
            double y = partials_[j];
            if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
            const double hi = x + y;
            const double lo = y - (hi - x);
            if (lo != 0.0) partials_[kept++] = lo;
            x = hi;
        }
        count_ = kept;
        if (!std::isfinite(x)) return false;
        if (x != 0.0) {
            if (count_ == kPartialsCapacity) return false;
            partials_[count_++] = x;
        }
        return true;
    }

    // The exact sum rounded once to the nearest double, ties to even.
    double rounded() const {
        std::size_t n = count_;
        if (n == 0) return 0.0;
        double hi = partials_[--n];
        double lo = 0.0;
        while (n > 0) {
            const double x = hi;
            const double y = partials_[--n];
            hi = x + y;
            lo = y - (hi - x);
            if (lo != 0.0) break;
        }
        // The partials below lo decide a tie that hi + lo alone would break
        // to even: when they push the same way as lo, round away from hi.
        if (n > 0 && ((lo < 0.0 && partials_[n - 1] < 0.0) || (lo > 0.0 && partials_[n - 1] > 0.0))) {
            const double y = lo * 2.0;
            const double x = hi + y;
            if (x - hi == y) hi = x;
        }
        return hi;
    }

private:
    std::array<double, kPartialsCapacity> partials_{};
    std::size_t count_ = 0;
};

}  // namespace exact_sum_impl

zv::Result<double> exact_sum(std::span<const double> xs) {
    // One or two finite values: their IEEE sum is already the correctly
    // rounded one, and a zero sum is +0.0 as the partials give it.
    if (xs.size() <= 2) {
        const double sum = xs.empty() ? 0.0 : xs.size() == 1 ? xs[0] : xs[0] + xs[1];
        if (std::isfinite(sum)) return sum == 0.0 ? 0.0 : sum;
        return zv::fsum_doubles(xs);
    }
    exact_sum_impl::StackPartials sum;
    for (const double x : xs)
        if (!std::isfinite(x) || !sum.add(x)) return zv::fsum_doubles(xs);
    return sum.rounded();
}

}  // namespace orbista
