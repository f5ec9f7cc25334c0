// The correctly rounded sums of the neural-network procedures that compute in
// floats. Finite inputs of any size are accepted, so a sum can leave the
// range of doubles; that is a property of the input, reported as a
// rejection, not a defect of the procedure.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>
#include <string_view>

namespace orbista::network {

inline constexpr std::string_view kSumOverflowMessage =
    "a weighted sum overflows the range of doubles (the values are too large)";

// value_fsum of the terms; an Overflow of the partial sums, or infinite terms
// of both signs (products that overflowed), become the rejection `message`.
// Every other error passes up unchanged.
zv::Result<zv::RuntimeValue> checked_fsum(const zv::RuntimeValue& terms,
                                          std::string_view message = kSumOverflowMessage);

// The same on doubles (fsum's value and errors, without a heap allocation for
// short lists), with the same rejection.
zv::Result<double> checked_fsum(std::span<const double> terms, std::string_view message = kSumOverflowMessage);

}  // namespace orbista::network
