// The three values a linear-model kernel returns, unpacked (private to the
// gradients).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista::kernel_triple {

// The three elements of a kernel's 3-tuple, in order.
zv::Result<std::vector<zv::RuntimeValue>> gradient_unpack(const zv::RuntimeValue& triple);

}  // namespace orbista::kernel_triple
