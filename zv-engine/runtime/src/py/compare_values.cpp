// The three-way comparison behind < and <= and every sort.
#include <zv/py/sort.hpp>

#include "compare_internal.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>

#include <cmath>
#include <cstddef>
#include <vector>

namespace zv {

namespace compare_values_detail {

using compare_detail::bool_or_int_value;
using compare_detail::is_bool_or_int;
using compare_detail::is_exact_kind;
using compare_detail::is_plain_number;
using compare_detail::kMaxNestingDepth;
using compare_detail::three_way;

// Declared ahead because compare_sequences and compare_at call each other.
Result<Ordering> compare_at(const RuntimeValue& a, const RuntimeValue& b, std::size_t depth);

Failure not_orderable() { return type_error("'<' not supported"); }

// Ordered by the first position whose elements differ, then by length. The
// elements are read in place: nothing below changes a container.
Result<Ordering> compare_sequences(const std::vector<RuntimeValue>& xs, const std::vector<RuntimeValue>& ys,
                                   std::size_t depth) {
    const std::size_t common = xs.size() < ys.size() ? xs.size() : ys.size();
    for (std::size_t i = 0; i < common; ++i) {
        // Equal prefix elements are skipped with values_equal, which never fails. Only the first
        // unequal pair is ordered. So [1, 'a'] against [1, 2] fails as not orderable, while [1, 2]
        // against [1, 2, 3] reaches the length test and gives Less.
        if (values_equal(xs[i], ys[i])) continue;
        // Two structures that differ only inside themselves descend forever;
        // Python stops them with a RecursionError, so does this.
        if (depth >= kMaxNestingDepth) return other_error("maximum recursion depth exceeded in comparison");
        return compare_at(xs[i], ys[i], depth + 1);
    }
    return three_way(xs.size(), ys.size());
}

Result<Ordering> compare_lists(const RuntimeValue& a, const RuntimeValue& b, std::size_t depth) {
    ListCell& ca = a.list_cell();
    ListCell& cb = b.list_cell();
    // Both lists keep a shared borrow while their elements are compared.
    SharedBorrow ra(ca.borrow);
    SharedBorrow rb(cb.borrow);
    return compare_sequences(ca.items, cb.items, depth);
}

Result<Ordering> compare_as_doubles(const RuntimeValue& a, const RuntimeValue& b) {
    const double x = TRY(value_to_float(a));
    const double y = TRY(value_to_float(b));
    // A NaN on either side is an error, not an ordering.
    if (std::isnan(x) || std::isnan(y)) return unsupported_error("nan");
    return three_way(x, y);
}

Result<Ordering> compare_at(const RuntimeValue& a, const RuntimeValue& b, std::size_t depth) {
    // The order of these tests decides mixed pairs: integers and booleans first, then any mpf,
    // then any Expr read as doubles, then BigInt or Fraction compared exactly.
    if (is_bool_or_int(a) && is_bool_or_int(b)) return three_way(bool_or_int_value(a), bool_or_int_value(b));
    if (a.is(ValueKind::Mpf) || b.is(ValueKind::Mpf)) {
        auto order = compare_mpf(a, b);
        if (!order) return unsupported_error("nan or not a number");
        return *order;
    }
    if (a.is(ValueKind::Expr) || b.is(ValueKind::Expr)) return compare_as_doubles(a, b);
    if (is_exact_kind(a) || is_exact_kind(b)) {
        auto order = TRY(compare_exact(a, b));
        // An exact comparison that succeeds but has no order (a NaN operand) is reported as
        // unsupported.
        if (!order) return unsupported_error("nan");
        return *order;
    }
    // Only strings, lists and tuples are ordered among non-numbers, and only against their own
    // kind. Sets, dicts and mixed kinds raise a type error.
    if (!is_plain_number(a) || !is_plain_number(b)) {
        if (a.kind() != b.kind()) return not_orderable();
        switch (a.kind()) {
            case ValueKind::Str: {
                // Byte order of UTF-8 is the order of the code points.
                const int c = a.as_str().compare(b.as_str());
                return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal);
            }
            case ValueKind::List: return compare_lists(a, b, depth);
            case ValueKind::Tuple: return compare_sequences(a.tuple_cell().items, b.tuple_cell().items, depth);
            default: return not_orderable();
        }
    }
    // Only plain numbers with a Float among them are left here.
    return compare_as_doubles(a, b);
}

}  // namespace compare_values_detail

Result<Ordering> compare_values(const RuntimeValue& a, const RuntimeValue& b) {
    // Nesting depth starts at zero for every top-level comparison.
    return compare_values_detail::compare_at(a, b, 0);
}

}  // namespace zv
