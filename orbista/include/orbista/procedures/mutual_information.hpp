// Mutual information of two labellings from their contingency table: the
// normalised form of two clusterings and the plain form of two label
// sequences with both entropies, in nats or a chosen unit.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// The normaliser of a mutual information named by `method`: "arithmetic"
// (H_a + H_b) / 2, "geometric" sqrt(H_a * H_b), "min" or "max" of the two
// entropies. All four are computed, as a dict, and the named one is looked up,
// so another name fails with the runtime's Key error (not a rejection: the
// method inputs are choices the engine has already checked).
zv::Result<zv::RuntimeValue> entropy_normaliser(const zv::RuntimeValue& method, const zv::RuntimeValue& h_a,
                                                const zv::RuntimeValue& h_b);

// Inputs in declared order: labels_true, labels_pred, method. Gives {"nmi", "mutual_information"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_normalized_mutual_information(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_normalized_mutual_information_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_normalized_mutual_information_entry();

// Inputs in declared order: x, y, unit. Gives {"mutual_information", "H_x", "H_y", "H_x_given_y"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_mutual_information_labels(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_mutual_information_labels_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_mutual_information_labels_entry();

}  // namespace orbista
