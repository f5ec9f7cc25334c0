// Shared pieces of typed input reading: the readers of each type and the
// message helpers they have in common.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "zv/request/coerce_input.hpp"

namespace zv::coerce_detail {

inline std::unexpected<InputFailure> fail_with(std::string message) {
    return std::unexpected(InputFailure{std::move(message)});
}
inline std::unexpected<InputFailure> fail_without_message() { return std::unexpected(InputFailure{}); }

// "needs at least" / "allows at most" for a count of entries (characters of a
// text, items of a vector, edges); nullopt when the count is within bounds.
std::optional<std::string> count_failure(const InputSpec& spec, std::size_t count);

CoerceResult read_vector(const InputSpec& spec, const InputValue& value);
CoerceResult read_matrix(const InputSpec& spec, const InputValue& value);
CoerceResult read_edges(const InputSpec& spec, const InputValue& value);

}  // namespace zv::coerce_detail
