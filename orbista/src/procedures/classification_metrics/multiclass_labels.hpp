// The two label lists of the multi-class metrics, read and checked once
// (private to the classification metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <utility>

namespace orbista::multiclass_labels {

// Both label lists read as Ints, then compared in length.
zv::Result<std::pair<zv::RuntimeValue, zv::RuntimeValue>> multiclass_read_labels(const zv::RuntimeValue& y_true,
                                                                                 const zv::RuntimeValue& y_pred);

}  // namespace orbista::multiclass_labels
