// obj.name(arguments) for every runtime value: the handler is chosen by the
// receiver's kind, then by the method name (byte for byte, case-sensitive).
//
// Arguments are positional only; those beyond what a method reads are
// ignored. A missing argument fails with Type "{name}() missing an argument"
// (method_argument). A name a kind does not offer fails with Unsupported and
// a kind-specific text: "method .{}" (numbers, lists, tuples, dicts, None,
// functions, mpf values), "method set.{}" (sets), "str.{}" (texts), "re.{}"
// (patterns), "Match.{}" (matches), "expression method .{}" and
// "polynomial method .{}".
//
// Methods that change a List, Dict or Set receiver change its shared cell,
// return None unless stated otherwise, and leave the receiver as it was when
// they fail: arguments are read, converted and expanded before the change.
// An argument that is the receiver itself behaves as a copy taken at the
// call (l.extend(l) doubles l, s.update(s) and d.update(d) leave them as
// they are).
#pragma once

#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <initializer_list>
#include <string_view>

namespace zv {

// receiver.name(*args).
Result<RuntimeValue> call_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

// The same with the arguments written in place: call_method(l, "append", {x}).
inline Result<RuntimeValue> call_method(const RuntimeValue& receiver, std::string_view name,
                                        std::initializer_list<RuntimeValue> args) {
    return call_method(receiver, name, MethodArgs(args.begin(), args.size()));
}

// The tables behind call_method, one per receiver kind (the number table
// serves Bool, Int, BigInt, Float, Complex and Fraction). A receiver of
// another kind is handed to call_method, so a call never reads a payload as
// the wrong type.

// conjugate, is_integer, bit_length.
Result<RuntimeValue> number_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

// append, appendleft, insert, extend, pop, popleft, remove, discard, add,
// update, clear, copy, reverse, index, count.
Result<RuntimeValue> list_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

// index, count.
Result<RuntimeValue> tuple_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

// get, pop, setdefault, keys, values, items, copy, clear, update.
Result<RuntimeValue> dict_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

// add, discard, remove, pop, copy, clear, union, update, intersection,
// intersection_update, difference, difference_update, symmetric_difference,
// issubset, issuperset, isdisjoint. Apart from add, discard and remove, the
// arguments are expanded (iterate_value) before the name is looked at, so
// their failures come first.
Result<RuntimeValue> set_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

}  // namespace zv
