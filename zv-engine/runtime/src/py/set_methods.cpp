// The methods of sets. Every method starts from a snapshot S of the
// receiver's elements (copied under a shared borrow that is given back at
// once); searches run over S and over the expanded arguments, and a change
// replaces the cell's elements under the exclusive borrow. Nothing runs
// between the snapshot and the change, so S still matches the cell then.
//
// An argument that is the receiver itself holds exactly S: each element of S
// is found in it even when it equals nothing by values_equal (a NaN), as
// Python's identity-first membership finds it. So s.update(s) leaves s as it
// is and s.difference_update(s) empties it, whatever s holds.
#include <zv/py/call_method.hpp>

#include "method_support.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/text_forms.hpp>

#include <utility>
#include <vector>

namespace zv {

namespace set_methods {

using namespace method_detail;
using Elements = std::vector<RuntimeValue>;

// The elements of one argument, taken before any change.
struct ArgumentElements {
    Elements items;
    bool is_receiver = false;  // the argument is the receiver's own cell

    // Whether x, an element of S, equals an element of this argument.
    bool holds_receiver_element(const RuntimeValue& x) const { return is_receiver || holds_equal(items, x); }
};

Result<RuntimeValue> add_element(ListCell& cell, const Elements& s, MethodArgs args) {
    RuntimeValue x = TRY(method_argument(args, 0, "add"));
    if (holds_equal(s, x)) return none_value();
    ExclusiveBorrow borrow(cell.borrow);
    cell.items.push_back(std::move(x));
    return none_value();
}

Result<RuntimeValue> remove_element(ListCell& cell, const Elements& s, MethodArgs args, std::string_view name,
                                    bool must_exist) {
    const RuntimeValue x = TRY(method_argument(args, 0, name));
    const std::optional<std::size_t> at = first_equal(s, x);
    if (!at) {
        if (must_exist) return key_error(value_repr(x));
        return none_value();
    }
    take_item(cell, *at);
    return none_value();
}

Elements union_of(const Elements& s, const std::vector<ArgumentElements>& lists) {
    Elements r = s;
    for (const ArgumentElements& list : lists) {
        if (list.is_receiver) continue;  // all of it is in S already
        for (const RuntimeValue& x : list.items)
            if (!holds_equal(r, x)) r.push_back(x);
    }
    return r;
}

Elements intersection_of(const Elements& s, const std::vector<ArgumentElements>& lists) {
    Elements r;
    for (const RuntimeValue& x : s) {
        bool everywhere = true;
        for (const ArgumentElements& list : lists) {
            if (!list.holds_receiver_element(x)) {
                everywhere = false;
                break;
            }
        }
        if (everywhere) r.push_back(x);
    }
    return r;
}

Elements difference_of(const Elements& s, const std::vector<ArgumentElements>& lists) {
    Elements r;
    for (const RuntimeValue& x : s) {
        bool anywhere = false;
        for (const ArgumentElements& list : lists) {
            if (list.holds_receiver_element(x)) {
                anywhere = true;
                break;
            }
        }
        if (!anywhere) r.push_back(x);
    }
    return r;
}

Elements symmetric_difference_of(const Elements& s, const ArgumentElements& first) {
    if (first.is_receiver) return {};
    const Elements b = distinct_values(first.items);
    Elements r;
    for (const RuntimeValue& x : s)
        if (!holds_equal(b, x)) r.push_back(x);
    for (const RuntimeValue& x : b)
        if (!holds_equal(s, x)) r.push_back(x);
    return r;
}

bool is_subset_of(const Elements& s, const ArgumentElements& first) {
    for (const RuntimeValue& x : s)
        if (!first.holds_receiver_element(x)) return false;
    return true;
}

bool is_superset_of(const Elements& s, const ArgumentElements& first) {
    if (first.is_receiver) return true;
    for (const RuntimeValue& x : first.items)
        if (!holds_equal(s, x)) return false;
    return true;
}

bool is_disjoint_from(const Elements& s, const ArgumentElements& first) {
    for (const RuntimeValue& x : s)
        if (first.holds_receiver_element(x)) return false;
    return true;
}

// The methods that read their arguments as iterables, after expansion.
Result<RuntimeValue> iterable_method(const RuntimeValue& receiver, ListCell& cell, const Elements& s,
                                     std::string_view name, MethodArgs args) {
    std::vector<ArgumentElements> lists;
    lists.reserve(args.size());
    for (const RuntimeValue& arg : args) lists.push_back({TRY(iterate_value(arg)), same_cell(receiver, arg)});

    // The first argument, for the methods that need one.
    const auto first = [&]() -> Result<const ArgumentElements*> {
        TRY_STATUS(method_argument(args, 0, name));
        return &lists.front();
    };

    switch (name.size()) {
        case 3:
            if (name == "pop") {
                if (s.empty()) return key_error("'pop from an empty set'");
                return take_item(cell, 0);
            }
            break;
        case 4:
            if (name == "copy") return set_value(s);
            break;
        case 5:
            if (name == "union") return set_value(union_of(s, lists));
            if (name == "clear") return replace_items(cell, {});
            break;
        case 6:
            if (name == "update") return replace_items(cell, union_of(s, lists));
            break;
        case 8:
            if (name == "issubset") return bool_value(is_subset_of(s, *TRY(first())));
            break;
        case 10:
            if (name == "difference") return set_value(difference_of(s, lists));
            if (name == "issuperset") return bool_value(is_superset_of(s, *TRY(first())));
            if (name == "isdisjoint") return bool_value(is_disjoint_from(s, *TRY(first())));
            break;
        case 12:
            if (name == "intersection") return set_value(intersection_of(s, lists));
            break;
        case 17:
            if (name == "difference_update") return replace_items(cell, difference_of(s, lists));
            break;
        case 19:
            if (name == "intersection_update") return replace_items(cell, intersection_of(s, lists));
            break;
        case 20:
            if (name == "symmetric_difference") return set_value(symmetric_difference_of(s, *TRY(first())));
            break;
        default: break;
    }
    return unknown_method("method set.", name);
}

}  // namespace set_methods

Result<RuntimeValue> set_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    if (!receiver.is(ValueKind::Set)) return call_method(receiver, name, args);
    ListCell& cell = receiver.list_cell();
    const set_methods::Elements s = method_detail::snapshot_of(cell);
    if (name == "add") return set_methods::add_element(cell, s, args);
    if (name == "discard") return set_methods::remove_element(cell, s, args, name, false);
    if (name == "remove") return set_methods::remove_element(cell, s, args, name, true);
    return set_methods::iterable_method(receiver, cell, s, name, args);
}

}  // namespace zv
