// Python's == on runtime values. Containers are compared in place under
// shared borrows; nothing here counts work steps or fails.
#include <zv/py/compare.hpp>

#include "compare_internal.hpp"

#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/sym/poly.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace zv {

namespace equality {

using compare_detail::bool_or_int_value;
using compare_detail::is_bool_or_int;
using compare_detail::is_exact_kind;
using compare_detail::kMaxNestingDepth;
using compare_detail::plain_number_to_double;

// The pairs of containers whose comparison is under way. Meeting one of them
// again means a structure reaches itself: that branch is taken as equal, so
// only a difference found elsewhere makes the two unequal. This keeps a list
// that contains itself equal to itself (as Python's identity-first element
// test does) and makes two distinct self-containing structures terminate.
struct EqualityWalk {
    std::vector<std::pair<const Payload*, const Payload*>> open;

    bool is_open(const Payload* a, const Payload* b) const {
        for (const auto& pair : open)
            if (pair.first == a && pair.second == b) return true;
        return false;
    }
};

bool equal_in(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk);

// Runs one container comparison with the pair marked open. Beyond the depth
// limit the elements are not followed: one payload on both sides is equal
// to itself (the identity test that Python's element comparison makes
// first), and two different ones are taken as unequal, since equality
// cannot be shown and must not fail.
template <class Compare>
bool with_open_pair(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk, Compare compare) {
    if (walk.is_open(a.payload(), b.payload())) return true;
    if (walk.open.size() >= kMaxNestingDepth) return a.payload() == b.payload();
    walk.open.emplace_back(a.payload(), b.payload());
    const bool equal = compare();
    walk.open.pop_back();
    return equal;
}

bool sequences_equal(const std::vector<RuntimeValue>& xs, const std::vector<RuntimeValue>& ys, EqualityWalk& walk) {
    if (xs.size() != ys.size()) return false;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!equal_in(xs[i], ys[i], walk)) return false;
    return true;
}

bool contained_in(const std::vector<RuntimeValue>& xs, const std::vector<RuntimeValue>& ys, EqualityWalk& walk) {
    for (const auto& x : xs) {
        bool found = false;
        for (const auto& y : ys) {
            if (equal_in(x, y, walk)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool lists_equal(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk) {
    return with_open_pair(a, b, walk, [&] {
        ListCell& ca = a.list_cell();
        ListCell& cb = b.list_cell();
        SharedBorrow ra(ca.borrow);
        SharedBorrow rb(cb.borrow);
        return sequences_equal(ca.items, cb.items, walk);
    });
}

bool tuples_equal(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk) {
    return with_open_pair(a, b, walk, [&] { return sequences_equal(a.tuple_cell().items, b.tuple_cell().items, walk); });
}

bool sets_equal(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk) {
    return with_open_pair(a, b, walk, [&] {
        ListCell& ca = a.list_cell();
        ListCell& cb = b.list_cell();
        SharedBorrow ra(ca.borrow);
        SharedBorrow rb(cb.borrow);
        return ca.items.size() == cb.items.size() && contained_in(ca.items, cb.items, walk);
    });
}

bool dicts_equal(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk) {
    return with_open_pair(a, b, walk, [&] {
        DictCell& ca = a.dict_cell();
        DictCell& cb = b.dict_cell();
        SharedBorrow ra(ca.borrow);
        SharedBorrow rb(cb.borrow);
        if (ca.items.size() != cb.items.size()) return false;
        for (const auto& [key, value] : ca.items) {
            bool found = false;
            for (const auto& [other_key, other_value] : cb.items) {
                if (equal_in(key, other_key, walk) && equal_in(value, other_value, walk)) {
                    found = true;
                    break;
                }
            }
            if (!found) return false;
        }
        return true;
    });
}

bool expr_lists_equal(const std::vector<Ref<Expr>>& xs, const std::vector<Ref<Expr>>& ys) {
    if (xs.size() != ys.size()) return false;
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (!expr_equal(*xs[i], *ys[i])) return false;
    return true;
}

bool polys_equal(const Poly& a, const Poly& b) {
    if (&a == &b) return true;
    if (a.generator != b.generator || a.coeffs.size() != b.coeffs.size()) return false;
    for (std::size_t i = 0; i < a.coeffs.size(); ++i)
        if (a.coeffs[i] != b.coeffs[i]) return false;
    if (a.has_expr_coeffs != b.has_expr_coeffs) return false;
    return !a.has_expr_coeffs || expr_lists_equal(a.expr_coeffs, b.expr_coeffs);
}

bool number_nodes_equal(const RuntimeValue& a, const RuntimeValue& b) {
    auto na = value_to_number_node(a);
    if (!na) return false;
    auto nb = value_to_number_node(b);
    return nb && expr_equal(**na, **nb);
}

bool exact_equal(const RuntimeValue& a, const RuntimeValue& b) {
    // Same-kind pairs need no rational copies; the answer is the same.
    if (a.is(ValueKind::BigInt) && b.is(ValueKind::BigInt)) return a.as_bigint() == b.as_bigint();
    if (a.is(ValueKind::Fraction) && b.is(ValueKind::Fraction)) {
        // Both forms are canonical and a value that fits has the word form.
        const SmallRational* x = a.small_fraction();
        const SmallRational* y = b.small_fraction();
        if (x != nullptr || y != nullptr) return x != nullptr && y != nullptr && *x == *y;
        return a.as_fraction() == b.as_fraction();
    }
    auto order = compare_exact(a, b);
    return order && *order && **order == Ordering::Equal;
}

bool equal_in(const RuntimeValue& a, const RuntimeValue& b, EqualityWalk& walk) {
    const ValueKind ka = a.kind();
    const ValueKind kb = b.kind();
    if (ka == kb) {
        switch (ka) {
            case ValueKind::None: return true;
            case ValueKind::Str: return a.payload() == b.payload() || a.as_str() == b.as_str();
            case ValueKind::List: return lists_equal(a, b, walk);
            case ValueKind::Tuple: return tuples_equal(a, b, walk);
            case ValueKind::Set: return sets_equal(a, b, walk);
            case ValueKind::Poly: return polys_equal(a.payload_as<Poly>(), b.payload_as<Poly>());
            default: break;
        }
    }
    if (ka == ValueKind::Mpf || kb == ValueKind::Mpf) return compare_mpf(a, b) == Ordering::Equal;
    if (ka == ValueKind::Poly || kb == ValueKind::Poly) return false;
    if (ka == ValueKind::Expr || kb == ValueKind::Expr) return number_nodes_equal(a, b);
    if (ka == ValueKind::Dict && kb == ValueKind::Dict) return dicts_equal(a, b, walk);
    if (ka == ValueKind::Complex || kb == ValueKind::Complex) {
        auto ca = value_to_complex(a);
        auto cb = value_to_complex(b);
        if (ca && cb) return ca->re == cb->re && ca->im == cb->im;
    }
    if (is_exact_kind(a) || is_exact_kind(b)) return exact_equal(a, b);
    // BigInt and Fraction are settled above, so only the plain numbers remain.
    if (!compare_detail::is_plain_number(a) || !compare_detail::is_plain_number(b)) return false;
    if (is_bool_or_int(a) && is_bool_or_int(b)) return bool_or_int_value(a) == bool_or_int_value(b);
    // A Float takes part: compared as doubles, an Int rounded to a double first.
    return plain_number_to_double(a) == plain_number_to_double(b);
}

bool is_list_cell_kind(const RuntimeValue& v) { return v.is(ValueKind::List) || v.is(ValueKind::Set); }

}  // namespace equality

bool values_equal(const RuntimeValue& a, const RuntimeValue& b) {
    equality::EqualityWalk walk;
    return equality::equal_in(a, b, walk);
}

bool expr_equal(const Expr& a, const Expr& b) {
    if (&a == &b) return true;
    if (a.tag != b.tag) return false;
    switch (a.tag) {
        case ExprTag::Number: return a.number == b.number;
        case ExprTag::Symbol: return a.name == b.name;
        case ExprTag::Sum:
        case ExprTag::Product: return equality::expr_lists_equal(a.args, b.args);
        case ExprTag::Power:
        case ExprTag::Apply:
            if (a.tag == ExprTag::Apply && a.function != b.function) return false;
            return equality::expr_lists_equal(a.args, b.args);
        case ExprTag::Pi:
        case ExprTag::EulerE:
        case ExprTag::ComplexInfinity:
        case ExprTag::NaN: return true;
    }
    return false;
}

bool is_subset(const RuntimeValue& a, const RuntimeValue& b) {
    if (!equality::is_list_cell_kind(a) || !equality::is_list_cell_kind(b)) return false;
    ListCell& ca = a.list_cell();
    ListCell& cb = b.list_cell();
    SharedBorrow ra(ca.borrow);
    SharedBorrow rb(cb.borrow);
    equality::EqualityWalk walk;
    return equality::with_open_pair(a, b, walk, [&] { return equality::contained_in(ca.items, cb.items, walk); });
}

}  // namespace zv
