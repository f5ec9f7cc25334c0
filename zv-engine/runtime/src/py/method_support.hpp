// Small pieces the method tables of lists, tuples, dicts and sets share.
//
// The cell helpers hold a borrow only for the copy or the change itself, so
// no other code runs while it is held; removed elements are released after
// the borrow is given back, so their release cannot meet the held cell.
#pragma once

#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv::method_detail {

// Unsupported "{prefix}{name}", e.g. "method .foo" or "method set.foo".
inline Failure unknown_method(std::string_view prefix, std::string_view name) {
    std::string text(prefix);
    text += name;
    return unsupported_error(std::move(text));
}

// The position of the first element equal to x (the element on the left).
inline std::optional<std::size_t> first_equal(const std::vector<RuntimeValue>& items, const RuntimeValue& x) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (values_equal(items[i], x)) return i;
    return std::nullopt;
}

inline bool holds_equal(const std::vector<RuntimeValue>& items, const RuntimeValue& x) {
    return first_equal(items, x).has_value();
}

// Whether a and b are the same container (one shared cell).
inline bool same_cell(const RuntimeValue& a, const RuntimeValue& b) {
    return a.payload() != nullptr && a.payload() == b.payload();
}

// A copy of the elements (or entries) of a List, Set or Dict cell.
template <class Cell>
auto snapshot_of(Cell& cell) {
    SharedBorrow borrow(cell.borrow);
    return cell.items;
}

// Removes and returns the element (or entry) at `at`, which the caller has
// checked.
template <class Cell>
auto take_item(Cell& cell, std::size_t at) {
    ExclusiveBorrow borrow(cell.borrow);
    auto taken = std::move(cell.items[at]);
    cell.items.erase(cell.items.begin() + static_cast<std::ptrdiff_t>(at));
    return taken;
}

// Replaces every element (or entry) of the cell; returns None, the result
// of the methods that do this.
template <class Cell>
RuntimeValue replace_items(Cell& cell, decltype(Cell::items) fresh) {
    {
        ExclusiveBorrow borrow(cell.borrow);
        fresh.swap(cell.items);
    }
    return none_value();
}

// index(x) and count(x) of a list or tuple, over a snapshot of its elements.
Result<RuntimeValue> sequence_index(const std::vector<RuntimeValue>& items, const RuntimeValue& x);
RuntimeValue sequence_count(const std::vector<RuntimeValue>& items, const RuntimeValue& x);

}  // namespace zv::method_detail
