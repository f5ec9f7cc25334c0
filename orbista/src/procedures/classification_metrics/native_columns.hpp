// The read label and score lists of the classification metrics as machine
// numbers (private to the classification metrics): the readers give Lists of
// Ints and of Floats, and a label too large for 64 bits leaves the caller on
// its general path of runtime values.
#pragma once

#include <zv/py/value.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace orbista::native_columns {

namespace native_columns_impl {

// The elements of a List or Tuple of one kind, read by `get`; nullopt for any
// other value or element.
template <class T, class Get>
std::optional<std::vector<T>> column_of_kind(const zv::RuntimeValue& sequence, zv::ValueKind kind, Get get) {
    const auto read = [&](const std::vector<zv::RuntimeValue>& items) -> std::optional<std::vector<T>> {
        std::vector<T> column;
        column.reserve(items.size());
        for (const zv::RuntimeValue& v : items) {
            if (!v.is(kind)) return std::nullopt;
            column.push_back(get(v));
        }
        return column;
    };
    if (sequence.is(zv::ValueKind::Tuple)) return read(sequence.tuple_cell().items);
    if (!sequence.is(zv::ValueKind::List)) return std::nullopt;
    zv::ListCell& cell = sequence.list_cell();
    const zv::SharedBorrow reading(cell.borrow);
    return read(cell.items);
}

}  // namespace native_columns_impl

// The Ints of a List (or Tuple), or nullopt when an element is anything else.
inline std::optional<std::vector<std::int64_t>> int_column(const zv::RuntimeValue& sequence) {
    return native_columns_impl::column_of_kind<std::int64_t>(sequence, zv::ValueKind::Int,
                                                             [](const zv::RuntimeValue& v) { return v.as_int(); });
}

// The doubles of a List (or Tuple) of Floats, or nullopt when an element is
// anything else.
inline std::optional<std::vector<double>> float_column(const zv::RuntimeValue& sequence) {
    return native_columns_impl::column_of_kind<double>(sequence, zv::ValueKind::Float,
                                                       [](const zv::RuntimeValue& v) { return v.as_float(); });
}

}  // namespace orbista::native_columns
