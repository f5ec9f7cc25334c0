// The methods of lists: Python's list methods, the deque methods appendleft
// and popleft, and the set-like add, discard and update.
//
// Arguments are read and expanded before the receiver's cell is changed, and
// the exclusive borrow is taken only around the change itself, never while
// values_equal runs.
#include <zv/py/call_method.hpp>

#include <zv/py/size_limits.hpp>
#include "method_support.hpp"

#include <zv/py/convert.hpp>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zv {

namespace list_methods {

using namespace method_detail;

// The argument is fetched, with the method name for its error, before the borrow is taken, so a
// missing argument leaves the list unchanged.
Result<RuntimeValue> append_at_end(ListCell& cell, MethodArgs args, std::string_view name) {
    RuntimeValue x = TRY(method_argument(args, 0, name));
    ExclusiveBorrow borrow(cell.borrow);
    cell.items.push_back(std::move(x));
    return none_value();
}

// Inserting at the front moves every element, so each appendleft takes time proportional to the
// length.
Result<RuntimeValue> append_at_start(ListCell& cell, MethodArgs args, std::string_view name) {
    RuntimeValue x = TRY(method_argument(args, 0, name));
    ExclusiveBorrow borrow(cell.borrow);
    cell.items.insert(cell.items.begin(), std::move(x));
    return none_value();
}

// A negative position counts from the end and stops at 0; a position past
// the end becomes the end.
std::size_t insert_position(std::int64_t i, std::size_t size) {
    const auto n = static_cast<std::int64_t>(size);
    // For size 3: -1 gives 2, -10 gives 0 and 7 gives 3.
    if (i < 0) return static_cast<std::size_t>(std::max<std::int64_t>(i + n, 0));
    return static_cast<std::size_t>(std::min(i, n));
}

// The position is converted before the value is fetched, so a bad position is reported first; the
// clamp uses the size seen under the exclusive borrow.
Result<RuntimeValue> insert_at(ListCell& cell, MethodArgs args) {
    const RuntimeValue position = TRY(method_argument(args, 0, "insert"));
    const std::int64_t i = TRY(value_to_i64(position));
    RuntimeValue x = TRY(method_argument(args, 1, "insert"));
    ExclusiveBorrow borrow(cell.borrow);
    const std::size_t at = insert_position(i, cell.items.size());
    cell.items.insert(cell.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(x));
    return none_value();
}

Result<RuntimeValue> extend_by(ListCell& cell, MethodArgs args) {
    const RuntimeValue iterable = TRY(method_argument(args, 0, "extend"));
    // The elements are copied first, so l.extend(l) doubles l.
    std::vector<RuntimeValue> added = TRY(iterate_value(iterable));
    ExclusiveBorrow borrow(cell.borrow);
    // The combined length is checked before insertion, so an over-long extend leaves the list as
    // it was.
    TRY_STATUS(check_list_length(cell.items.size() + added.size()));
    cell.items.insert(cell.items.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return none_value();
}

// The position is resolved under a shared borrow that ends before take_item changes the list; with
// size 4, no argument or -1 gives 3, while 4 or -5 is an IndexError.
Result<RuntimeValue> pop_at(ListCell& cell, MethodArgs args) {
    std::optional<std::int64_t> wanted;
    // A non-integer argument fails before the list is read, even when the list is empty.
    if (!args.empty()) wanted = TRY(value_to_i64(args[0]));
    std::size_t at = 0;
    {
        SharedBorrow borrow(cell.borrow);
        const auto n = static_cast<std::int64_t>(cell.items.size());
        if (n == 0) return index_error();
        std::int64_t i = wanted.value_or(n - 1);
        if (i < 0) i += n;
        if (i < 0 || i >= n) return index_error();
        at = static_cast<std::size_t>(i);
    }
    return take_item(cell, at);
}

Result<RuntimeValue> pop_first(ListCell& cell) {
    {
        SharedBorrow borrow(cell.borrow);
        // An empty list is an IndexError; take_item is then called outside this borrow.
        if (cell.items.empty()) return index_error();
    }
    return take_item(cell, 0);
}

// The position of the first element equal to x, searched under a shared
// borrow that is given back before the caller changes the list.
std::optional<std::size_t> find_in(ListCell& cell, const RuntimeValue& x) {
    SharedBorrow borrow(cell.borrow);
    return first_equal(cell.items, x);
}

// Serves remove, which raises ValueError when x is absent, and discard, which does not; only the
// first equal element is taken.
Result<RuntimeValue> remove_first(ListCell& cell, MethodArgs args, std::string_view name, bool must_exist) {
    const RuntimeValue x = TRY(method_argument(args, 0, name));
    const std::optional<std::size_t> at = find_in(cell, x);
    if (!at) {
        if (must_exist) return value_error("list.remove(x): x not in list");
        return none_value();
    }
    // The element take_item hands back is dropped; both methods return None.
    take_item(cell, *at);
    return none_value();
}

Result<RuntimeValue> add_distinct(ListCell& cell, MethodArgs args) {
    RuntimeValue x = TRY(method_argument(args, 0, "add"));
    // An element equal to one already present is not appended again, so [1, 2].add(2) leaves the
    // list as it is.
    if (find_in(cell, x)) return none_value();
    ExclusiveBorrow borrow(cell.borrow);
    cell.items.push_back(std::move(x));
    return none_value();
}

Result<RuntimeValue> update_distinct(const RuntimeValue& receiver, ListCell& cell, MethodArgs args) {
    const RuntimeValue iterable = TRY(method_argument(args, 0, "update"));
    std::vector<RuntimeValue> candidates = TRY(iterate_value(iterable));
    // Every element of the list itself is already there, even one (a NaN)
    // that equals nothing.
    if (same_cell(receiver, iterable)) return none_value();
    // The snapshot grows as candidates are accepted, so repeats inside the iterable are added
    // once: [1].update([2, 2]) gives [1, 2].
    std::vector<RuntimeValue> grown = snapshot_of(cell);
    const std::size_t original = grown.size();
    for (RuntimeValue& candidate : candidates)
        if (!holds_equal(grown, candidate)) grown.push_back(std::move(candidate));
    ExclusiveBorrow borrow(cell.borrow);
    // Only the accepted tail, from the original length on, is moved into the list under the
    // exclusive borrow.
    cell.items.insert(cell.items.end(), std::make_move_iterator(grown.begin() + static_cast<std::ptrdiff_t>(original)),
                      std::make_move_iterator(grown.end()));
    return none_value();
}

Result<RuntimeValue> reverse_in_place(ListCell& cell) {
    ExclusiveBorrow borrow(cell.borrow);
    std::reverse(cell.items.begin(), cell.items.end());
    return none_value();
}

}  // namespace list_methods

// Dispatches on the name's length, then on the exact name; a name not listed goes to
// unknown_method and a non-list receiver to call_method.
Result<RuntimeValue> list_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    if (!receiver.is(ValueKind::List)) return call_method(receiver, name, args);
    ListCell& cell = receiver.list_cell();
    switch (name.size()) {
        case 3:
            if (name == "pop") return list_methods::pop_at(cell, args);
            if (name == "add") return list_methods::add_distinct(cell, args);
            break;
        case 4:
            // copy builds a new list from a snapshot, so the two lists have separate item vectors.
            if (name == "copy") return list_value(method_detail::snapshot_of(cell));
            break;
        case 5:
            if (name == "index" || name == "count") {
                const RuntimeValue x = TRY(method_argument(args, 0, name));
                // index and count search a snapshot, so values_equal never runs while the list is
                // borrowed.
                if (name == "index") return method_detail::sequence_index(method_detail::snapshot_of(cell), x);
                return method_detail::sequence_count(method_detail::snapshot_of(cell), x);
            }
            // clear swaps in an empty vector through replace_items.
            if (name == "clear") return method_detail::replace_items(cell, {});
            break;
        case 6:
            if (name == "append") return list_methods::append_at_end(cell, args, name);
            if (name == "insert") return list_methods::insert_at(cell, args);
            if (name == "extend") return list_methods::extend_by(cell, args);
            if (name == "remove") return list_methods::remove_first(cell, args, name, true);
            if (name == "update") return list_methods::update_distinct(receiver, cell, args);
            break;
        case 7:
            if (name == "popleft") return list_methods::pop_first(cell);
            if (name == "discard") return list_methods::remove_first(cell, args, name, false);
            if (name == "reverse") return list_methods::reverse_in_place(cell);
            break;
        case 10:
            if (name == "appendleft") return list_methods::append_at_start(cell, args, name);
            break;
        default: break;
    }
    return method_detail::unknown_method("method .", name);
}

}  // namespace zv
