// The loop iterator: a live cursor over a list, a snapshot of anything else.
#include <zv/py/iteration.hpp>

#include <utility>

namespace zv {

ValueIterState ValueIterState::live_list(RuntimeValue list) noexcept {
    ValueIterState it;
    it.list_ = std::move(list);
    return it;
}

ValueIterState ValueIterState::snapshot(std::vector<RuntimeValue> elements) noexcept {
    ValueIterState it;
    it.elements_ = std::move(elements);
    return it;
}

Result<ValueIterState> value_iter(const RuntimeValue& v) {
    if (v.is(ValueKind::List)) return ValueIterState::live_list(v);
    return ValueIterState::snapshot(TRY(iterate_value(v)));
}

std::optional<RuntimeValue> value_iter_next(ValueIterState& it) {
    if (it.list_.is(ValueKind::List)) {
        ListCell& cell = it.list_.list_cell();
        SharedBorrow borrow(cell.borrow);
        // The list is read anew at every step; the cursor moves on even past
        // the end, as the loop that holds it has finished.
        const std::size_t index = it.next_++;
        if (index < cell.items.size()) return cell.items[index];
        return std::nullopt;
    }
    if (it.next_ >= it.elements_.size()) return std::nullopt;
    // Handing the element over releases it from the snapshot at once.
    return std::move(it.elements_[it.next_++]);
}

}  // namespace zv
