// The true and predicted values of a regression metric or loss, read once.
#include <orbista/procedures/regression_metrics/regression_pair.hpp>

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/subscript.hpp>

namespace orbista::regression_pair {

using zv::Result;
using zv::RuntimeValue;

Result<RegressionPair> read_pair(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    const RuntimeValue pair = TRY(read_regression_pair(y_true, y_pred, 1));
    const RuntimeValue truth = TRY(zv::value_getitem(pair, zv::int_value(0)));
    const RuntimeValue predicted = TRY(zv::value_getitem(pair, zv::int_value(1)));
    return RegressionPair{truth, shortcuts::items_of(truth), shortcuts::items_of(predicted)};
}

}  // namespace orbista::regression_pair
