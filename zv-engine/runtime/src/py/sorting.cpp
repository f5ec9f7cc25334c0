// sorted(), sorted(key=...) and list.sort(key=...): stable sorts whose
// comparison may fail. A failing comparison answers "not before" and leaves
// its error in the slot; the sort still runs to its end, and the error is
// then the result.
#include <zv/py/sort.hpp>

#include <zv/py/value_call.hpp>

#include <span>
#include <utility>

namespace zv {

namespace sorting {

// A key that is not a Function fails at its first call, so an empty input
// needs no key at all.
Result<std::vector<KeyedElement>> keyed_elements(std::vector<RuntimeValue> elements, const RuntimeValue& key) {
    std::vector<KeyedElement> pairs;
    pairs.reserve(elements.size());
    for (auto& element : elements) {
        RuntimeValue k = TRY(value_call(key, std::span<const RuntimeValue>(&element, 1)));
        pairs.push_back(KeyedElement{std::move(k), std::move(element)});
    }
    return pairs;
}

// Sorts the elements by key; the keys are released.
Result<std::vector<RuntimeValue>> sorted_by_key(std::vector<RuntimeValue> elements, const RuntimeValue& key,
                                                bool reverse) {
    std::vector<KeyedElement> pairs = TRY(keyed_elements(std::move(elements), key));
    TRY_STATUS(sort_keyed_elements(pairs, reverse));
    std::vector<RuntimeValue> sorted;
    sorted.reserve(pairs.size());
    for (auto& pair : pairs) sorted.push_back(std::move(pair.element));
    return sorted;
}

}  // namespace sorting

bool sort_comes_before(const RuntimeValue& x, const RuntimeValue& y, bool reverse, SortFailureSlot& slot) {
    auto order = compare_values(x, y);
    if (!order) {
        slot = std::move(order).error();
        return false;
    }
    return *order == (reverse ? Ordering::Greater : Ordering::Less);
}

Status sort_values(std::vector<RuntimeValue>& items, bool reverse) {
    SortFailureSlot slot;
    stable_sort_by(items, [&](const RuntimeValue& x, const RuntimeValue& y) {
        return sort_comes_before(x, y, reverse, slot);
    });
    if (slot) return Failure(std::move(*slot));
    return {};
}

Status sort_keyed_elements(std::vector<KeyedElement>& items, bool reverse) {
    SortFailureSlot slot;
    stable_sort_by(items, [&](const KeyedElement& x, const KeyedElement& y) {
        return sort_comes_before(x.key, y.key, reverse, slot);
    });
    if (slot) return Failure(std::move(*slot));
    return {};
}

Result<RuntimeValue> value_sorted(const RuntimeValue& iterable, bool reverse) {
    std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));
    TRY_STATUS(sort_values(elements, reverse));
    return list_value(std::move(elements));
}

Result<RuntimeValue> value_sorted_by_key(const RuntimeValue& iterable, const RuntimeValue& key, bool reverse) {
    std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));
    return list_value(TRY(sorting::sorted_by_key(std::move(elements), key, reverse)));
}

Result<RuntimeValue> list_sort(const RuntimeValue& receiver, const RuntimeValue& key) {
    if (!receiver.is(ValueKind::List)) return type_error("sort of a non-list");
    // Sorted on a snapshot, so the key function may read the list freely and
    // a failure leaves it untouched.
    std::vector<RuntimeValue> elements = TRY(iterate_value(receiver));
    std::vector<RuntimeValue> sorted = TRY(sorting::sorted_by_key(std::move(elements), key, false));
    ListCell& cell = receiver.list_cell();
    {
        ExclusiveBorrow writing(cell.borrow);
        cell.items.swap(sorted);
    }
    // The old elements are released here, outside the borrow: releasing one
    // may release a payload that refers back to this list.
    return none_value();
}

}  // namespace zv
