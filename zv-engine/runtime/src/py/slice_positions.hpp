// The positions a slice start:stop:step chooses from a sequence of n
// elements, shared by slicing and by stepped slice assignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zv::slice_detail {

// The chosen positions are first, first + step, ... (count of them). Every
// chosen position lies in 0 .. n - 1, so stepping never overflows.
struct SlicePositions {
    std::int64_t first = 0;
    std::int64_t step = 1;
    std::size_t count = 0;

    std::size_t at(std::size_t k) const {
        // |k * step| never exceeds n here, so the product stays in range.
        return static_cast<std::size_t>(first + static_cast<std::int64_t>(k) * step);
    }
};

// The step must not be 0 (the callers report that first).
SlicePositions slice_positions(std::size_t length, std::optional<std::int64_t> start, std::optional<std::int64_t> stop,
                               std::optional<std::int64_t> step);

}  // namespace zv::slice_detail
