// obj[key] = value, list[start:stop] = iterable and its stepped form.
//
// Borrow discipline: everything that may read another cell (expanding the
// source, comparing dict keys) happens before the exclusive borrow is taken,
// and replaced elements are released only after it is given back, since
// releasing a value may free payloads that hold further values.
#include <zv/py/subscript.hpp>

#include <zv/py/size_limits.hpp>
#include "slice_positions.hpp"

#include <zv/py/compare.hpp>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace zv {

namespace setitem {

Status set_list_item(ListCell& cell, std::int64_t index, RuntimeValue value) {
    RuntimeValue replaced;  // released after the borrow ends
    ExclusiveBorrow borrow(cell.borrow);
    const std::size_t i = TRY(normalize_index(index, cell.items.size()));
    replaced = std::exchange(cell.items[i], std::move(value));
    return {};
}

Status set_dict_item(DictCell& cell, const RuntimeValue& key, RuntimeValue value) {
    // Comparing keys reads cells, possibly this very dict (a dict used as its
    // own key): find the pair under a shared borrow first.
    std::optional<std::size_t> found;
    {
        SharedBorrow borrow(cell.borrow);
        for (std::size_t i = 0; i < cell.items.size(); ++i) {
            if (values_equal(cell.items[i].first, key)) {
                found = i;
                break;
            }
        }
    }
    RuntimeValue replaced;
    ExclusiveBorrow borrow(cell.borrow);
    if (found) {
        // The stored key stays: d[1.0] = v updates the pair stored under 1.
        replaced = std::exchange(cell.items[*found].second, std::move(value));
    } else {
        cell.items.emplace_back(key, std::move(value));
    }
    return {};
}

// Replaces items[start, stop) by the source elements; returns the elements
// taken out so the caller releases them after the borrow.
std::vector<RuntimeValue> splice(std::vector<RuntimeValue>& items, std::size_t start, std::size_t stop,
                                 std::vector<RuntimeValue>& source) {
    std::vector<RuntimeValue> removed(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(start)),
                                      std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(stop)));
    const auto at = items.erase(items.begin() + static_cast<std::ptrdiff_t>(start),
                                items.begin() + static_cast<std::ptrdiff_t>(stop));
    items.insert(at, std::make_move_iterator(source.begin()), std::make_move_iterator(source.end()));
    return removed;
}

}  // namespace setitem

Status value_setitem(const RuntimeValue& obj, const RuntimeValue& key, RuntimeValue value) {
    switch (obj.kind()) {
        case ValueKind::List: return setitem::set_list_item(obj.list_cell(), TRY(read_index(key)), std::move(value));
        case ValueKind::Dict: return setitem::set_dict_item(obj.dict_cell(), key, std::move(value));
        default: return type_error("object does not support item assignment");
    }
}

Status value_setslice(const RuntimeValue& target, std::int64_t start, std::int64_t stop, const RuntimeValue& source) {
    // The snapshot comes first: it makes a[1:2] = a safe and reports a
    // source that is not iterable before the target is looked at.
    std::vector<RuntimeValue> elements = TRY(iterate_value(source));
    if (!target.is(ValueKind::List)) return type_error("object does not support slice assignment");

    ListCell& cell = target.list_cell();
    std::vector<RuntimeValue> removed;
    ExclusiveBorrow borrow(cell.borrow);
    const auto n = static_cast<std::int64_t>(cell.items.size());
    const auto bound = [n](std::int64_t v) -> std::int64_t {
        if (v < 0) return v + n < 0 ? 0 : v + n;  // v >= INT64_MIN and n >= 0: no overflow
        return v < n ? v : n;
    };
    const std::int64_t first = bound(start);
    const std::int64_t stop_at = bound(stop);
    const std::int64_t last = stop_at < first ? first : stop_at;
    TRY_STATUS(check_list_length(cell.items.size() - static_cast<std::size_t>(last - first) + elements.size()));
    removed = setitem::splice(cell.items, static_cast<std::size_t>(first), static_cast<std::size_t>(last), elements);
    return {};
}

Status value_setslice_stepped(const RuntimeValue& target, std::optional<std::int64_t> start,
                              std::optional<std::int64_t> stop, std::optional<std::int64_t> step,
                              const RuntimeValue& source) {
    std::vector<RuntimeValue> elements = TRY(iterate_value(source));
    if (!target.is(ValueKind::List)) return type_error("object does not support slice assignment");
    if (step && *step == 0) return value_error("slice step cannot be zero");

    ListCell& cell = target.list_cell();
    std::vector<RuntimeValue> removed;
    ExclusiveBorrow borrow(cell.borrow);
    const auto chosen = slice_detail::slice_positions(cell.items.size(), start, stop, step);
    if (chosen.step == 1) {
        // A plain range: it may grow or shrink; an empty one inserts at its start.
        const std::size_t first = static_cast<std::size_t>(chosen.first);
        TRY_STATUS(check_list_length(cell.items.size() - chosen.count + elements.size()));
        removed = setitem::splice(cell.items, first, first + chosen.count, elements);
        return {};
    }
    if (elements.size() != chosen.count) {
        return value_error("attempt to assign sequence of size " + std::to_string(elements.size()) +
                           " to extended slice of size " + std::to_string(chosen.count));
    }
    removed.reserve(chosen.count);
    for (std::size_t k = 0; k < chosen.count; ++k)
        removed.push_back(std::exchange(cell.items[chosen.at(k)], std::move(elements[k])));
    return {};
}

}  // namespace zv
