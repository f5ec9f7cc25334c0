// The clipped margins and their exact mean, shared by the hinge losses
// (private to the losses and activations).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista::margin_terms {

// max(Fraction(0), x) with the zero first, so a tie gives the zero.
zv::Result<zv::RuntimeValue> margin_clipped(const zv::RuntimeValue& x);

// sum(values) from the integer 0 (exact for Fractions), divided by n.
zv::Result<zv::RuntimeValue> margin_mean(std::vector<zv::RuntimeValue> values, const zv::RuntimeValue& n);

}  // namespace orbista::margin_terms
