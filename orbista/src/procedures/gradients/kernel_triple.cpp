// The three values a linear-model kernel returns.
#include "kernel_triple.hpp"

#include <orbista/framework/value_shortcuts.hpp>

namespace orbista::kernel_triple {

using zv::Result;
using zv::RuntimeValue;

Result<std::vector<RuntimeValue>> gradient_unpack(const RuntimeValue& triple) {
    std::vector<RuntimeValue> items = shortcuts::items_of(triple);
    if (items.size() != 3) return zv::value_error("unpack");
    return items;
}

}  // namespace orbista::kernel_triple
