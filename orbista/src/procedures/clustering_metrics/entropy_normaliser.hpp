// The normaliser of a mutual information, shared by the normalised and the
// adjusted mutual information (private to the clustering metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The normaliser of a mutual information named by `method`: "arithmetic"
// (H_a + H_b) / 2, "geometric" sqrt(H_a * H_b), "min" or "max" of the two
// entropies. All four are computed, as a dict, and the named one is looked up,
// so another name fails with the runtime's Key error (not a rejection: the
// method inputs are choices the engine has already checked).
zv::Result<zv::RuntimeValue> entropy_normaliser(const zv::RuntimeValue& method, const zv::RuntimeValue& h_a,
                                                const zv::RuntimeValue& h_b);

}  // namespace orbista
