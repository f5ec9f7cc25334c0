// The label test of the linear classifiers that learn from two classes
// (private to the linear models).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::two_class_labels {

// Every label is one of the two `allowed` values (membership tested for all
// of them first), and both occur.
zv::Result<bool> both_classes_occur(const zv::RuntimeValue& labels, const zv::RuntimeValue& allowed);

}  // namespace orbista::two_class_labels
