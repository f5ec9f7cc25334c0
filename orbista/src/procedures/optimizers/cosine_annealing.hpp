// The cosine decay shared by the cosine-annealing and the warm-up cosine
// schedules (private to the procedures).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::cosine_annealing {

// eta_min + ((lr_max − eta_min) · (1 + cos((π · p) / q))) / 2, one runtime
// operation at a time in this order: lr_max − eta_min; π · p; divided by q;
// its cosine; 1 plus the cosine; the difference times that sum; the product
// divided by 2; eta_min plus the quotient.
//
// With 0 <= eta_min < lr_max the rate lies between eta_min and lr_max, yet the
// product before the halving can leave the double range (a difference above
// half the largest double near the start of the decay). Only then is the
// factor halved first, (lr_max − eta_min) · ((1 + cos) / 2), so that the
// representable rate is answered; otherwise the order above holds.
zv::Result<zv::RuntimeValue> decayed_rate(const zv::RuntimeValue& lr_max, const zv::RuntimeValue& eta_min,
                                          const zv::RuntimeValue& p, const zv::RuntimeValue& q);

}  // namespace orbista::cosine_annealing
