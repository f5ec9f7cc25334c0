// The classes of a label list as the balanced class weights and the balanced
// accuracy range over them (private to the classification metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::balanced_classes {

// The distinct labels, ascending.
zv::Result<zv::RuntimeValue> balanced_sorted_classes(const zv::RuntimeValue& labels);

}  // namespace orbista::balanced_classes
