// The true and predicted values of a regression metric or loss, read and
// checked once, as the list of true values and two snapshots of doubles.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista::regression_pair {

struct RegressionPair {
    zv::RuntimeValue y_true;  // the new list of Floats of the true values
    std::vector<zv::RuntimeValue> truth;
    std::vector<zv::RuntimeValue> predicted;
};

// read_regression_pair with at least one value, its two lists unpacked.
zv::Result<RegressionPair> read_pair(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred);

}  // namespace orbista::regression_pair
