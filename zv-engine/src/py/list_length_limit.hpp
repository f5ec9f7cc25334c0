// The bound on a list grown in place (+=, extend, slice assignment): the same
// element limit as a joined or repeated list, so that repeated
// self-extension fails as a value instead of exhausting memory.
#pragma once

#include <zv/py/arith.hpp>
#include <zv/result.hpp>

#include <cstdint>
#include <string>

namespace zv {

// Unsupported "a list beyond {} elements" when a list would hold `length`
// elements, more than the limit.
inline Status check_list_length(std::uint64_t length) {
    if (length > kListElementLimit)
        return unsupported_error("a list beyond " + std::to_string(kListElementLimit) + " elements");
    return {};
}

}  // namespace zv
