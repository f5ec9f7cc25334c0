// Reading slices: obj[start:stop:step] over the elements of any iterable.
#include <zv/py/subscript.hpp>

#include "slice_positions.hpp"

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

namespace slice_detail {

// Negative bounds are shifted by n once, then clamped to a range that depends on the step's sign.
// For example, n = 5 and step 2 with no bounds give first 0, end 5 and count (5 - 0 - 1) / 2 + 1 =
// 3, which chooses positions 0, 2 and 4.
SlicePositions slice_positions(std::size_t length, std::optional<std::int64_t> start, std::optional<std::int64_t> stop,
                               std::optional<std::int64_t> step) {
    // Container sizes are far below 2**63, so n and n + a negative bound fit.
    const auto n = static_cast<std::int64_t>(length);
    // A bound that is still negative after the shift, such as -7 with n = 5 giving -2, is left to
    // the clamp below.
    if (start && *start < 0) *start += n;
    if (stop && *stop < 0) *stop += n;

    SlicePositions out;
    out.step = step.value_or(1);
    if (out.step > 0) {
        const std::int64_t first = std::clamp<std::int64_t>(start.value_or(0), 0, n);
        const std::int64_t end = std::clamp<std::int64_t>(stop.value_or(n), 0, n);
        out.first = first;
        // This is the count rounded up: with first 1, end 4 and step 2 it is (4 - 1 - 1) / 2 + 1 =
        // 2, choosing 1 and 3. Equal or crossed bounds leave count at 0.
        if (end > first) out.count = static_cast<std::size_t>((end - first - 1) / out.step) + 1;
    } else {
        // A downward range is clamped to -1 .. n - 1. The value -1 stands for a position before
        // the front. When n is 0, both bounds become -1 and the count stays 0.
        const std::int64_t first = std::clamp<std::int64_t>(start.value_or(n - 1), -1, n - 1);
        const std::int64_t end = std::clamp<std::int64_t>(stop.value_or(-1), -1, n - 1);
        out.first = first;
        // The magnitude of the step in unsigned arithmetic: -INT64_MIN does not fit.
        const std::uint64_t stride = 0 - static_cast<std::uint64_t>(out.step);
        // For example, n = 5 and step -2 with no bounds give first 4 and end -1, so the count is
        // (4 + 1 - 1) / 2 + 1 = 3, choosing 4, 2 and 0.
        if (first > end) out.count = static_cast<std::size_t>(static_cast<std::uint64_t>(first - end - 1) / stride) + 1;
    }
    return out;
}

}  // namespace slice_detail

namespace slices {

using slice_detail::SlicePositions;

// The pick function turns a stored element into the returned value. Callers pass either a plain
// copy or a function that takes a dict pair's key.
template <class Element, class Pick>
std::vector<RuntimeValue> pick_elements(const std::vector<Element>& items, const SlicePositions& chosen, Pick pick) {
    std::vector<RuntimeValue> out;
    out.reserve(chosen.count);
    for (std::size_t k = 0; k < chosen.count; ++k) out.push_back(pick(items[chosen.at(k)]));
    return out;
}

// Positions count characters, not bytes. ASCII text can index bytes directly because every
// character there is one byte.
RuntimeValue slice_text(const StrPayload& str, std::optional<std::int64_t> start, std::optional<std::int64_t> stop,
                        std::optional<std::int64_t> step) {
    const std::string& text = str.text;
    const auto n = static_cast<std::size_t>(str.char_count());
    const SlicePositions chosen = slice_detail::slice_positions(n, start, stop, step);
    std::string out;
    if (chosen.count == 0) return str_value(std::move(out));
    if (str.is_ascii()) {
        out.reserve(chosen.count);
        for (std::size_t k = 0; k < chosen.count; ++k) out.push_back(text[chosen.at(k)]);
        return str_value(std::move(out));
    }
    if (chosen.step == 1) {
        // A step of 1 chooses count consecutive characters starting at chosen.at(0), so one
        // code-point slice covers them.
        return str_value(std::string(unicode::code_point_slice(text, chosen.at(0), chosen.at(0) + chosen.count)));
    }
    // Byte offset of every character, plus the end, so each chosen one is
    // copied without walking the text again.
    std::vector<std::size_t> offsets;
    // The vector holds n + 1 offsets, so offsets[i + 1] exists even for the last character, i = n
    // - 1.
    offsets.reserve(n + 1);
    for (auto it = unicode::code_points(text).begin(); it != unicode::code_points(text).end(); ++it)
        offsets.push_back(it.offset());
    offsets.push_back(text.size());
    for (std::size_t k = 0; k < chosen.count; ++k) {
        const std::size_t i = chosen.at(k);
        out.append(text, offsets[i], offsets[i + 1] - offsets[i]);
    }
    return str_value(std::move(out));
}

}  // namespace slices

// Every branch rejects a zero step before calling slice_positions, which requires a nonzero step.
// Str gives str and Tuple gives tuple. List, Set, Dict and any other iterable give a list.
Result<RuntimeValue> value_slice(const RuntimeValue& obj, std::optional<std::int64_t> start,
                                 std::optional<std::int64_t> stop, std::optional<std::int64_t> step) {
    const auto copy = [](const RuntimeValue& v) { return v; };
    const auto zero_step = [&] { return step && *step == 0; };
    switch (obj.kind()) {
        case ValueKind::Str:
            if (zero_step()) return value_error("slice step cannot be zero");
            return slices::slice_text(obj.str_payload(), start, stop, step);
        case ValueKind::Tuple: {
            if (zero_step()) return value_error("slice step cannot be zero");
            const auto& items = obj.tuple_cell().items;
            const auto chosen = slice_detail::slice_positions(items.size(), start, stop, step);
            return tuple_value(slices::pick_elements(items, chosen, copy));
        }
        case ValueKind::List:
        case ValueKind::Set: {
            if (zero_step()) return value_error("slice step cannot be zero");
            ListCell& cell = obj.list_cell();
            // The shared borrow is held while the elements are copied out, so no exclusive borrow
            // of this cell can be taken in between.
            SharedBorrow borrow(cell.borrow);
            const auto chosen = slice_detail::slice_positions(cell.items.size(), start, stop, step);
            return list_value(slices::pick_elements(cell.items, chosen, copy));
        }
        case ValueKind::Dict: {
            if (zero_step()) return value_error("slice step cannot be zero");
            DictCell& cell = obj.dict_cell();
            SharedBorrow borrow(cell.borrow);
            const auto chosen = slice_detail::slice_positions(cell.items.size(), start, stop, step);
            // A dict slice returns its keys in stored order.
            return list_value(slices::pick_elements(cell.items, chosen, [](const auto& pair) { return pair.first; }));
        }
        default: {
            // Any other kind: its snapshot, whose failure ("object is not
            // iterable") comes before a zero step is looked at.
            const std::vector<RuntimeValue> elements = TRY(iterate_value(obj));
            if (zero_step()) return value_error("slice step cannot be zero");
            const auto chosen = slice_detail::slice_positions(elements.size(), start, stop, step);
            return list_value(slices::pick_elements(elements, chosen, copy));
        }
    }
}

// The spec must expand to exactly three values: start, stop and step. None leaves that bound
// absent, and any other value goes through read_index. For example, (None, -1, 2) reads as
// [:-1:2].
Result<RuntimeValue> value_slice_by_values(const RuntimeValue& obj, const RuntimeValue& spec) {
    const std::vector<RuntimeValue> bounds = TRY(iterate_value(spec));
    if (bounds.size() != 3) return type_error("slice indices");
    std::optional<std::int64_t> read[3];
    for (std::size_t i = 0; i < 3; ++i)
        if (!bounds[i].is(ValueKind::None)) read[i] = TRY(read_index(bounds[i]));
    return value_slice(obj, read[0], read[1], read[2]);
}

}  // namespace zv
