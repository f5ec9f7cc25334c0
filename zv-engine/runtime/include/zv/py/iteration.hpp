// The iterator a loop over a runtime value holds.
//
// A loop over a List reads the list anew at each step (a live cursor), so
// elements appended during the loop are visited and elements removed ahead
// of the cursor shift the rest under it. A loop over any other iterable walks
// a snapshot taken at the start and never sees later changes.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace zv {

class ValueIterState {
public:
    // An iterator at its end (an empty snapshot).
    ValueIterState() = default;
    // A live cursor over the list value `list` (which must be a List).
    static ValueIterState live_list(RuntimeValue list) noexcept;
    // A walk over elements taken once at the start.
    static ValueIterState snapshot(std::vector<RuntimeValue> elements) noexcept;

    bool is_live_list() const noexcept { return list_.is(ValueKind::List); }

private:
    friend std::optional<RuntimeValue> value_iter_next(ValueIterState& it);

    RuntimeValue list_;  // the List of a live cursor (keeps it alive); None for a snapshot
    std::vector<RuntimeValue> elements_;
    std::size_t next_ = 0;
};

using value_iter_state = ValueIterState;

// The iterator of a loop over v: a live cursor for a List, else a snapshot by
// iterate_value (whose Type "object is not iterable" passes up).
Result<ValueIterState> value_iter(const RuntimeValue& v);

// The next element, or nullopt at the end. Never fails. A snapshot hands its
// elements over one by one; a live cursor hands out a copy of the element at
// its index, if the list is still that long.
std::optional<RuntimeValue> value_iter_next(ValueIterState& it);

}  // namespace zv
