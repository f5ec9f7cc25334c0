// The polynomial kernel (gamma x.z + coef0)^degree in exact rationals, so
// that no cancellation loses a term before the final rounding.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs x, z, gamma, coef0, degree. Gives {"kernel": (gamma x.z + coef0)^degree}
// computed exactly on the binary values of the inputs, then finished.
Result<RuntimeValue> ml_polynomial_kernel(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& gamma = args[2];
    const RuntimeValue& coef0 = args[3];
    const RuntimeValue& degree = args[4];
    const RuntimeValue xs = TRY(read_number_vector("x", args[0], 1));
    const RuntimeValue zs = TRY(read_number_vector("z", args[1], 1));
    TRY_STATUS(require_same_length(xs, zs, "x", "z"));
    TRY_STATUS(require_finite("gamma", gamma));
    TRY_STATUS(require_finite("coef0", coef0));
    // Each check runs only if the one before it passed, so the comparisons never see a degree that
    // is not int-like; 0, 11 and 2.5 all get the same refusal.
    bool degree_ok = zv::is_int_like(degree);
    if (degree_ok) degree_ok = TRY(zv::value_le(zv::int_value(1), degree));
    if (degree_ok) degree_ok = TRY(zv::value_le(degree, zv::int_value(10)));
    TRY_STATUS(ensure(degree_ok, "degree must be a whole number from 1 to 10"));

    // Gamma, coef0 and every coordinate become exact fractions of their binary values, so the
    // products, the sum and the power below carry no rounding.
    const RuntimeValue g = TRY(to_fraction(gamma));
    // The lengths were checked equal above, so zip pairs every coordinate and drops none.
    const RuntimeValue pairs = TRY(zv::value_zip(std::vector<RuntimeValue>{xs, zs}));
    std::vector<RuntimeValue> products;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const std::vector<RuntimeValue>& ab = pair.tuple_cell().items;
        products.push_back(TRY(zv::value_mul(TRY(to_fraction(ab[0])), TRY(to_fraction(ab[1])))));
    }
    const RuntimeValue dot = TRY(zv::value_sum(zv::list_value(std::move(products))));
    // For x = (1, 2), z = (3, 4), gamma 0.5 and coef0 1, the dot product is 11 and the base is
    // 6.5; degree 2 then gives 42.25.
    const RuntimeValue base = TRY(zv::value_add(TRY(zv::value_mul(g, dot)), TRY(to_fraction(coef0))));
    // The degree is a whole number from 1 to 10, so the power of a fraction stays an exact
    // fraction.
    const RuntimeValue kernel = TRY(zv::value_pow(base, degree));
    return finalise_outputs(shortcuts::named_dict({{"kernel", kernel}}));
}

DispatchEntry ml_polynomial_kernel_entry() {
    // The inputs name the arguments in the order the function indexes them: x, z, gamma, coef0,
    // degree.
    return {.key = "ml_polynomial_kernel",
            .computation = &ml_polynomial_kernel,
            .inputs = {"x", "z", "gamma", "coef0", "degree"}};
}

}  // namespace orbista
