// The classes the balanced metrics range over.
#include "balanced_classes.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/sort.hpp>

namespace orbista::balanced_classes {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> balanced_sorted_classes(const RuntimeValue& labels) {
    return zv::value_sorted(TRY(zv::set_from_iterable(labels)), false);
}

}  // namespace orbista::balanced_classes
