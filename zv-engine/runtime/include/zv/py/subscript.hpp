// Subscripting obj[key], slicing obj[start:stop:step], item and slice
// assignment, and the membership test `x in y` over runtime values.
//
// Indexes, lengths and slice positions of a Str count characters (code
// points), never bytes. Dict keys and set elements are found by a linear scan
// with values_equal; nothing here hashes and nothing counts work steps.
// Every failure leaves the container unchanged.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zv {

// The index reading rule shared by every operation that takes an integer
// position: Bool gives 0 or 1, Int its value, BigInt fails with Unsupported
// "an integer beyond 64 bits", anything else with Type "an integer is
// required".
Result<std::int64_t> read_index(const RuntimeValue& key);

// A negative index counts from the end (i + length); the result must lie in
// 0 .. length - 1, else Index (no message).
Result<std::size_t> normalize_index(std::int64_t index, std::size_t length);

// obj[key]: Str, List and Tuple by position (key read first), Dict by key
// (Key failure carrying the repr of the key), Match by group number or name;
// any other kind fails with Type "object is not subscriptable".
Result<RuntimeValue> value_getitem(const RuntimeValue& obj, const RuntimeValue& key);

// obj[key] = value for a List (by position) or a Dict (an equal stored key
// keeps its place and its own key; a new key is appended). Takes the value
// over. Other kinds fail with Type "object does not support item assignment".
Status value_setitem(const RuntimeValue& obj, const RuntimeValue& key, RuntimeValue value);

// obj[start:stop:step] over the elements of any iterable: a Str gives a Str,
// a Tuple a Tuple, everything else a List. Absent bounds are nullopt; a step
// of 0 fails with Value "slice step cannot be zero".
Result<RuntimeValue> value_slice(const RuntimeValue& obj, std::optional<std::int64_t> start,
                                 std::optional<std::int64_t> stop, std::optional<std::int64_t> step);

// Slicing with the bounds given as an iterable of exactly three values
// (start, stop, step; None for an absent bound), else Type "slice indices".
Result<RuntimeValue> value_slice_by_values(const RuntimeValue& obj, const RuntimeValue& spec);

// target[start:stop] = source for a List target: the source is expanded
// first (so a list may be assigned into a slice of itself), then the range
// is replaced by its elements; the list may grow or shrink. Other targets
// fail with Type "object does not support slice assignment".
Status value_setslice(const RuntimeValue& target, std::int64_t start, std::int64_t stop, const RuntimeValue& source);

// target[start:stop:step] = source. A step that is absent or 1 behaves as
// value_setslice over the clamped bounds; any other step replaces exactly the
// chosen positions and needs a source of the same size, else Value "attempt
// to assign sequence of size {m} to extended slice of size {k}".
Status value_setslice_stepped(const RuntimeValue& target, std::optional<std::int64_t> start,
                              std::optional<std::int64_t> stop, std::optional<std::int64_t> step,
                              const RuntimeValue& source);

// needle in container: substring test for a Str (needle must be a Str, else
// Type "a str is required"), key test for a Dict, element test for every
// other iterable (Type "object is not iterable" otherwise).
Result<bool> value_contains(const RuntimeValue& container, const RuntimeValue& needle);

}  // namespace zv
