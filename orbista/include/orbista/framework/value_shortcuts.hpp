// Small shortcuts over runtime values shared by the framework's readers and
// every procedure computation. Nothing here checks inputs or makes messages.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista::shortcuts {

// The dispatcher passes one value per declared input; a direct caller that
// passes fewer gets a Type error instead of a read past the end.
inline zv::Status require_arity(const std::vector<zv::RuntimeValue>& args, std::size_t count) {
    if (args.size() >= count) return {};
    return zv::type_error("the computation takes " + std::to_string(count) + " arguments");
}

// A snapshot of the elements of a List or Tuple (empty for other kinds), so
// that no borrow is held while the caller computes.
inline std::vector<zv::RuntimeValue> items_of(const zv::RuntimeValue& sequence) {
    if (sequence.is(zv::ValueKind::Tuple)) return sequence.tuple_cell().items;
    if (!sequence.is(zv::ValueKind::List)) return {};
    zv::ListCell& cell = sequence.list_cell();
    zv::SharedBorrow borrow(cell.borrow);
    return cell.items;
}

// read(items) with the elements of a List (read in place, under its borrow)
// or of a Tuple, without a snapshot; for readers that run no code that could
// change the List meanwhile. The sequence must be a List or a Tuple.
template <class Read>
decltype(auto) read_items(const zv::RuntimeValue& sequence, Read&& read) {
    if (sequence.is(zv::ValueKind::Tuple)) return read(sequence.tuple_cell().items);
    zv::ListCell& cell = sequence.list_cell();
    zv::SharedBorrow borrow(cell.borrow);
    return read(cell.items);
}

// The doubles of Floats (as the readers give them), appended to `out`.
inline void append_floats(std::span<const zv::RuntimeValue> items, std::vector<double>& out) {
    out.reserve(out.size() + items.size());
    for (const zv::RuntimeValue& item : items) out.push_back(item.as_float());
}

// The same for a List or Tuple of Floats, without copying the elements.
inline void append_floats(const zv::RuntimeValue& floats, std::vector<double>& out) {
    if (floats.is(zv::ValueKind::Tuple)) return append_floats(floats.tuple_cell().items, out);
    if (!floats.is(zv::ValueKind::List)) return;
    zv::ListCell& cell = floats.list_cell();
    zv::SharedBorrow borrow(cell.borrow);
    append_floats(cell.items, out);
}

inline std::vector<double> floats_of(const zv::RuntimeValue& floats) {
    std::vector<double> xs;
    append_floats(floats, xs);
    return xs;
}

// The entries of column j of a matrix held as rows, top to bottom (every row
// holds at least j + 1 entries).
std::vector<zv::RuntimeValue> column_of(const std::vector<std::vector<zv::RuntimeValue>>& rows, std::size_t j);

// A new Dict with Str keys, in the order given.
inline zv::RuntimeValue named_dict(std::initializer_list<std::pair<std::string_view, zv::RuntimeValue>> entries) {
    std::vector<std::pair<zv::RuntimeValue, zv::RuntimeValue>> pairs;
    pairs.reserve(entries.size());
    for (const auto& [name, value] : entries) pairs.emplace_back(zv::str_value(name), value);
    return zv::dict_value(std::move(pairs));
}

// sum(terms) from the Int 0, in order: exact for Ints and Fractions.
zv::Result<zv::RuntimeValue> exact_sum(std::vector<zv::RuntimeValue> terms);

// Every element of a sequence turned into the Fraction equal to it.
zv::Result<std::vector<zv::RuntimeValue>> exact_items(const zv::RuntimeValue& sequence);

// sqrt(x) as the runtime's math "sqrt" gives it (x converted to the nearest
// double, then the double root) whenever x converts to zero or a normal
// double. An exact x outside that range (a variance of values above about
// 1e154 or below about 1e-154) would convert to inf, 0.0 or a subnormal with
// few digits although its root is an ordinary double: its root is taken from
// the exact value instead, rounded once to 53 bits and then to a double.
zv::Result<zv::RuntimeValue> square_root(const zv::RuntimeValue& x);

}  // namespace orbista::shortcuts
