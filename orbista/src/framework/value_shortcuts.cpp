/*
 * Small helpers over runtime values: an exact sum of a list of terms, the j-th column of a list of
 * rows, a sequence's items each turned into a fraction, and a square root. The square root sends
 * floats, non-positive values and values whose nearest double is normal to the runtime's math
 * sqrt. Only the remaining cases take the exact rational's root, rounded once through MPFR at 53
 * bits.
 */
#include <orbista/framework/value_shortcuts.hpp>

#include <orbista/framework/shared_readers.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>

#include <mpfr.h>

#include <cmath>

namespace orbista::shortcuts {

zv::Result<zv::RuntimeValue> exact_sum(std::vector<zv::RuntimeValue> terms) {
    return zv::value_sum(zv::list_value(std::move(terms)));
}

// row[j] is not bounds-checked, so every row must have at least j + 1 entries.
std::vector<zv::RuntimeValue> column_of(const std::vector<std::vector<zv::RuntimeValue>>& rows, std::size_t j) {
    std::vector<zv::RuntimeValue> column;
    column.reserve(rows.size());
    for (const std::vector<zv::RuntimeValue>& row : rows) column.push_back(row[j]);
    return column;
}

zv::Result<std::vector<zv::RuntimeValue>> exact_items(const zv::RuntimeValue& sequence) {
    std::vector<zv::RuntimeValue> exact = items_of(sequence);
    for (zv::RuntimeValue& item : exact) item = TRY(to_fraction(item));
    return exact;
}

zv::Result<zv::RuntimeValue> square_root(const zv::RuntimeValue& x) {
    const double nearest = TRY(zv::value_to_float(x));
    const std::optional<zv::ExactRational> exact =
        x.is(zv::ValueKind::Float) ? std::nullopt : zv::value_exact_rational(x);
    // Floats, zero, negative values (the math domain error) and every value
    // in the normal range take the runtime's own road.
    if (!exact || sgn(*exact) <= 0 || std::isnormal(nearest)) return zv::math_call("sqrt", x);
    // Only positive exact values whose nearest double is zero, subnormal or infinite get here, so
    // the root is taken of the exact rational rather than of that rounded double.
    mpfr_t root;
    mpfr_init2(root, 53);
    mpfr_set_q(root, exact->get_mpq_t(), MPFR_RNDN);
    mpfr_sqrt(root, root, MPFR_RNDN);
    const double result = mpfr_get_d(root, MPFR_RNDN);
    mpfr_clear(root);
    return zv::float_value(result);
}

}  // namespace orbista::shortcuts
