// The two labellings a clustering comparison reads (private to the clustering
// metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <utility>

namespace orbista::labellings {

// labels_true and labels_pred read as label vectors of at least one label,
// then of the same length, then each with at least two clusters.
zv::Result<std::pair<zv::RuntimeValue, zv::RuntimeValue>> read_labellings(const zv::RuntimeValue& labels_true,
                                                                          const zv::RuntimeValue& labels_pred);

}  // namespace orbista::labellings
