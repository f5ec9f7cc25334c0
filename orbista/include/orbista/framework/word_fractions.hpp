// Exact fractions on machine words for the fast roads of the computations:
// every step is checked, and the first one that does not fit marks the whole
// computation for the Fraction road, which gives the same exact values.
#pragma once

#include <zv/bignum/small_rational.hpp>

#include <optional>

namespace orbista {

class WordFractions {
public:
    // Whether every step so far fitted; once false, results are placeholders.
    bool fits() const { return fits_; }

    // Once a step has not fitted, every later step gives a placeholder
    // without computing.
    // The exact value of a finite double.
    zv::SmallRational of_double(double x) { return fits_ ? checked(zv::small_rational_from_double(x)) : zv::SmallRational{}; }
    zv::SmallRational add(zv::SmallRational a, zv::SmallRational b) { return fits_ ? checked(zv::small_add(a, b)) : a; }
    zv::SmallRational sub(zv::SmallRational a, zv::SmallRational b) { return fits_ ? checked(zv::small_sub(a, b)) : a; }
    zv::SmallRational mul(zv::SmallRational a, zv::SmallRational b) { return fits_ ? checked(zv::small_mul(a, b)) : a; }
    // A zero divisor does not fit either: the Fraction road reports it.
    zv::SmallRational div(zv::SmallRational a, zv::SmallRational b) {
        if (!fits_ || b.numerator == 0) return checked(std::nullopt);
        return checked(zv::small_div(a, b));
    }
    zv::SmallRational abs(zv::SmallRational a);

private:
    zv::SmallRational checked(std::optional<zv::SmallRational> r) {
        if (r) return *r;
        fits_ = false;
        return zv::SmallRational{};
    }

    bool fits_ = true;
};

// Whether a < b; exact, as denominators are positive.
bool word_fraction_less(zv::SmallRational a, zv::SmallRational b);

}  // namespace orbista
