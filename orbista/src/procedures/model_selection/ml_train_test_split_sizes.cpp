// Train/test split sizes. The test fraction is read back from the decimal
// text of the double, so that 0.07 of 100 samples is exactly 7 and not the 8
// that the binary value (slightly above 7/100) would round up to.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_train_test_split_sizes_impl {

// 0 < test_size < 1, the upper bound tested only when the lower one held.
Result<bool> split_fraction_in_range(const RuntimeValue& test_size) {
    if (!TRY(zv::value_lt(zv::int_value(0), test_size))) return false;
    return TRY(zv::value_lt(test_size, zv::int_value(1)));
}

}  // namespace ml_train_test_split_sizes_impl

// Inputs in declared order: n, test_size. Gives {"n_test": Int, "n_train":
// Int} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_train_test_split_sizes(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& n = args[0];
    const RuntimeValue& test_size = args[1];

    bool whole_enough = zv::is_int_like(n);
    if (whole_enough) whole_enough = TRY(zv::value_le(zv::int_value(2), n));
    TRY_STATUS(ensure(whole_enough, "n must be a whole number >= 2"));
    TRY_STATUS(require_finite("test_size", test_size));
    TRY_STATUS(ensure(TRY(ml_train_test_split_sizes_impl::split_fraction_in_range(test_size)),
                      "test_size must be a fraction strictly between 0 and 1"));

    const std::string written = zv::value_repr(TRY(zv::value_float(test_size)));
    const RuntimeValue t = TRY(zv::value_fraction(zv::str_value(written)));
    const RuntimeValue n_test = TRY(zv::math_call("ceil", TRY(zv::value_mul(t, n))));
    const RuntimeValue n_train = TRY(zv::value_sub(n, n_test));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(1), n_train)), "the training set would be empty"));

    return finalise_outputs(shortcuts::named_dict({{"n_test", n_test}, {"n_train", n_train}}));
}

DispatchEntry ml_train_test_split_sizes_entry() {
    return {.key = "ml_train_test_split_sizes", .computation = &ml_train_test_split_sizes, .inputs = {"n", "test_size"}};
}

}  // namespace orbista
