// zip, enumerate, reversed and +=: eager builtins that build new lists
// from snapshots of their arguments, and the in-place list extension.
#include <zv/py/builtins.hpp>

#include <zv/py/size_limits.hpp>

#include <zv/py/arith.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zv {

// Every argument is iterated in full up front, and the row count is the shortest column. zip([1,
// 2, 3], "ab") gives two tuples, and zip() gives an empty list.
Result<RuntimeValue> value_zip(std::span<const RuntimeValue> args) {
    std::vector<std::vector<RuntimeValue>> columns;
    columns.reserve(args.size());
    for (const RuntimeValue& arg : args) columns.push_back(TRY(iterate_value(arg)));
    if (columns.empty()) return list_value({});

    std::size_t rows = columns.front().size();
    for (const auto& column : columns) rows = std::min(rows, column.size());
    std::vector<RuntimeValue> out;
    out.reserve(rows);
    for (std::size_t k = 0; k < rows; ++k) {
        std::vector<RuntimeValue> row;
        row.reserve(columns.size());
        // Each column element is used once, so it is moved rather than shared.
        for (auto& column : columns) row.push_back(std::move(column[k]));
        out.push_back(tuple_value(std::move(row)));
    }
    return list_value(std::move(out));
}

Result<RuntimeValue> value_enumerate(const RuntimeValue& iterable, std::int64_t start) {
    std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));
    std::vector<RuntimeValue> out;
    out.reserve(elements.size());
    for (std::size_t k = 0; k < elements.size(); ++k) {
        // A start near the top of the 64-bit range counts on into big ints.
        std::int64_t index;
        // On overflow the counter continues as a big int. With start = INT64_MAX and k = 1 the
        // counter is 2^63.
        RuntimeValue counter =
            __builtin_add_overflow(start, static_cast<std::int64_t>(k), &index)
                ? int_value_from_bigint(bigint_from_i64(start) + bigint_from_u64(static_cast<std::uint64_t>(k)))
                : int_value(index);
        std::vector<RuntimeValue> pair;
        pair.reserve(2);
        pair.push_back(std::move(counter));
        pair.push_back(std::move(elements[k]));
        out.push_back(tuple_value(std::move(pair)));
    }
    return list_value(std::move(out));
}

Result<RuntimeValue> value_reversed(const RuntimeValue& iterable) {
    std::vector<RuntimeValue> elements = TRY(iterate_value(iterable));
    std::reverse(elements.begin(), elements.end());
    return list_value(std::move(elements));
}

Result<RuntimeValue> value_iadd(const RuntimeValue& a, const RuntimeValue& b) {
    // Every other pairing falls back to value_add, which builds a new value and leaves a
    // unchanged.
    if (!a.is(ValueKind::List) || !(b.is(ValueKind::List) || b.is(ValueKind::Tuple))) return value_add(a, b);

    // Copy b's elements before taking a's exclusive borrow: b may be a itself.
    std::vector<RuntimeValue> added = TRY(iterate_value(b));
    ListCell& cell = a.list_cell();
    ExclusiveBorrow borrow(cell.borrow);
    // The length is checked under the borrow, before anything is appended. A result that would be
    // too long leaves a unchanged.
    TRY_STATUS(check_list_length(cell.items.size() + added.size()));
    cell.items.reserve(cell.items.size() + added.size());
    for (RuntimeValue& element : added) cell.items.push_back(std::move(element));
    // Returns a itself, so the name bound to it still sees the same, now longer, list.
    return a;
}

}  // namespace zv
