// Bias-variance decomposition of the predictions of several models at the
// same points. Exact sums make expected_mse equal bias_squared + variance
// exactly; it is still computed from its own sum, and each of the three is
// rounded on its own.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: P, f. Gives {"bias_squared", "variance",
// "expected_mse"} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_bias_variance_decomposition(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue Pm = TRY(read_matrix("P", args[0], 2, 1));
    const RuntimeValue fm = TRY(read_number_vector("f", args[1], 1));
    const RuntimeValue first_row = TRY(zv::value_getitem(Pm, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(fm)), TRY(zv::value_len(first_row))),
                      "f needs one true value per column of P"));

    const Rows P = TRY(linear_support::exact_rows(linear_support::rows_of(Pm)));
    const Row f = TRY(shortcuts::exact_items(fm));
    const RuntimeValue m = linear_support::size_value(P.size());
    const RuntimeValue n = linear_support::size_value(f.size());
    const RuntimeValue two = zv::int_value(2);

    const Row means = TRY(linear_support::column_means(P, f.size(), m));

    Row bias_terms;
    Row variances;
    Row errors;
    for (std::size_t j = 0; j < f.size(); ++j) {
        bias_terms.push_back(TRY(zv::value_pow(TRY(zv::value_sub(means[j], f[j])), two)));
        Row spread;
        Row misses;
        for (const Row& row : P) {
            spread.push_back(TRY(zv::value_pow(TRY(zv::value_sub(row[j], means[j])), two)));
            misses.push_back(TRY(zv::value_pow(TRY(zv::value_sub(row[j], f[j])), two)));
        }
        variances.push_back(TRY(zv::value_truediv(TRY(exact_sums::total(spread)), m)));
        errors.push_back(TRY(zv::value_truediv(TRY(exact_sums::total(misses)), m)));
    }
    const RuntimeValue bias_squared = TRY(zv::value_truediv(TRY(exact_sums::total(bias_terms)), n));
    const RuntimeValue variance = TRY(zv::value_truediv(TRY(exact_sums::total(variances)), n));
    const RuntimeValue expected_mse = TRY(zv::value_truediv(TRY(exact_sums::total(errors)), n));

    return finalise_outputs(shortcuts::named_dict(
        {{"bias_squared", bias_squared}, {"variance", variance}, {"expected_mse", expected_mse}}));
}

DispatchEntry ml_bias_variance_decomposition_entry() {
    return {.key = "ml_bias_variance_decomposition", .computation = &ml_bias_variance_decomposition, .inputs = {"P", "f"}};
}

}  // namespace orbista
