// Joining and repeating texts, lists and tuples, and the set difference of
// lists and sets. Results are bounded in size so that a huge count fails as
// a value instead of exhausting memory.
#include "arith_internal.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <string>
#include <vector>

namespace zv::arith {

namespace sequence_ops {

// The elements of a list or set, copied under a shared borrow.
std::vector<RuntimeValue> list_elements(const RuntimeValue& v) {
    ListCell& cell = v.list_cell();
    SharedBorrow borrow(cell.borrow);
    return cell.items;
}

// The str x + y, or the too-large error when it would pass the text limit.
Result<RuntimeValue> concat_str_within_limit(const std::string& x, const std::string& y) {
    if (x.size() + y.size() > kTextByteLimit) return text_too_large_error();
    std::string out;
    out.reserve(x.size() + y.size());
    out += x;
    out += y;
    return str_value(std::move(out));
}

// x followed by y; the element values are shared, not copied deeply.
Result<std::vector<RuntimeValue>> join_elements(const std::vector<RuntimeValue>& x,
                                                const std::vector<RuntimeValue>& y, std::string_view kind) {
    if (x.size() + y.size() > kListElementLimit) return sequence_too_long_error(kind);
    std::vector<RuntimeValue> out;
    out.reserve(x.size() + y.size());
    out.insert(out.end(), x.begin(), x.end());
    out.insert(out.end(), y.begin(), y.end());
    return out;
}

Result<RuntimeValue> repeat_text(const std::string& text, std::int64_t n) {
    if (n <= 0 || text.empty()) return str_value(std::string());
    const auto count = static_cast<std::uint64_t>(n);
    if (count > kTextByteLimit / text.size()) return text_too_large_error();
    std::string out;
    out.reserve(text.size() * count);
    for (std::uint64_t i = 0; i < count; ++i) out += text;
    return str_value(std::move(out));
}

Result<RuntimeValue> repeat_list(const RuntimeValue& list, std::int64_t n) {
    std::vector<RuntimeValue> items = list_elements(list);
    if (n <= 0 || items.empty()) return list_value({});
    const auto count = static_cast<std::uint64_t>(n);
    if (count > kListElementLimit / items.size()) return sequence_too_long_error("list");
    std::vector<RuntimeValue> out;
    out.reserve(items.size() * count);
    for (std::uint64_t i = 0; i < count; ++i) out.insert(out.end(), items.begin(), items.end());
    return list_value(std::move(out));
}

bool contains_equal(const std::vector<RuntimeValue>& items, const RuntimeValue& v) {
    for (const RuntimeValue& item : items) {
        if (values_equal(item, v)) return true;
    }
    return false;
}

}  // namespace sequence_ops

std::optional<Result<RuntimeValue>> sequence_add(const RuntimeValue& a, const RuntimeValue& b) {
    if (a.kind() != b.kind()) return std::nullopt;
    switch (a.kind()) {
        case ValueKind::Str: return sequence_ops::concat_str_within_limit(a.as_str(), b.as_str());
        case ValueKind::List: {
            // Copies first: a + a reads the same cell twice.
            const std::vector<RuntimeValue> x = sequence_ops::list_elements(a);
            const std::vector<RuntimeValue> y = sequence_ops::list_elements(b);
            return list_value(TRY(sequence_ops::join_elements(x, y, "list")));
        }
        case ValueKind::Tuple: {
            return tuple_value(TRY(sequence_ops::join_elements(a.tuple_cell().items, b.tuple_cell().items, "tuple")));
        }
        default: return std::nullopt;
    }
}

std::optional<Result<RuntimeValue>> sequence_mul(const RuntimeValue& a, const RuntimeValue& b) {
    // The count must be an Int: a Bool or BigInt count is refused.
    const RuntimeValue* sequence = nullptr;
    std::int64_t n = 0;
    if (b.is(ValueKind::Int)) {
        sequence = &a;
        n = b.as_int();
    } else if (a.is(ValueKind::Int)) {
        sequence = &b;
        n = a.as_int();
    } else {
        return std::nullopt;
    }
    switch (sequence->kind()) {
        case ValueKind::Str: return sequence_ops::repeat_text(sequence->as_str(), n);
        case ValueKind::List: return sequence_ops::repeat_list(*sequence, n);
        default: return std::nullopt;
    }
}

Result<RuntimeValue> set_difference(const RuntimeValue& a, const RuntimeValue& b) {
    const std::vector<RuntimeValue> x = sequence_ops::list_elements(a);
    const std::vector<RuntimeValue> y = sequence_ops::list_elements(b);
    // Kept in the order of a; repeats of a list operand are dropped, first
    // occurrence kept, as a set holds each element once.
    std::vector<RuntimeValue> kept;
    for (const RuntimeValue& item : x) {
        if (!sequence_ops::contains_equal(y, item) && !sequence_ops::contains_equal(kept, item)) kept.push_back(item);
    }
    return set_value(std::move(kept));
}

}  // namespace zv::arith
