// Methods of dicts and sets through call_method. Expected values are CPython
// 3.11's, with this runtime's deliberate differences: sets keep insertion
// order (so results are compared in that order), setdefault needs its
// default when the key is absent, dict.update takes only a dict, popitem is
// not offered, and a set method expands its arguments before it looks at
// its name.
#include "support/method_calls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dict_set_methods_test {

using namespace zv;
using namespace zv_test;

namespace {

// The same NaN constant is reused throughout; removing it from a set that holds it still fails, so
// float equality, not sharing the constant, decides that lookup.
const RuntimeValue kNaN = float_value(std::nan(""));

struct Call {
    RuntimeValue receiver;  // made fresh for each case
    std::string name;
    Args args;
    // On failure this is the error formatted as Kind("message"), e.g. Key("3").
    std::string result;  // repr of the result, or the error
    std::string after;   // repr of the receiver afterwards
};

// check_call checks both the result and the receiver's repr afterwards, so a failing call must
// also leave its receiver unchanged.
void run(const std::vector<Call>& cases) {
    for (const Call& c : cases) check_call(c.receiver, c.name, c.args, c.result, c.after);
}

Pairs one_two() { return {{I(1), I(2)}}; }

TEST(DictMethods, LookupAndRemoval) {
    // Keys equal to 1, the float 1.0 and True, find the int key. A missing key without a default
    // gives a Key error whose text is the key's repr, e.g. (1, 'y'). setdefault on an absent key
    // with no default is a Type error and inserts nothing.
    run({
        {dict(one_two()), "get", {I(1)}, "2", "{1: 2}"},
        {dict(one_two()), "get", {F(1.0)}, "2", "{1: 2}"},  // equal keys of other kinds match
        {dict(one_two()), "get", {B(true)}, "2", "{1: 2}"},
        {dict(one_two()), "get", {I(5)}, "None", "{1: 2}"},
        {dict(one_two()), "get", {I(5), I(7)}, "7", "{1: 2}"},
        {dict(one_two()), "get", {I(1), I(7)}, "2", "{1: 2}"},
        {dict(one_two()), "pop", {I(1)}, "2", "{}"},
        {dict({{I(1), I(2)}, {I(3), I(4)}, {I(5), I(6)}}), "pop", {I(3)}, "4", "{1: 2, 5: 6}"},
        {dict(one_two()), "pop", {I(3), none_value()}, "None", "{1: 2}"},
        {dict(one_two()), "pop", {I(1), none_value()}, "2", "{}"},
        {dict(one_two()), "pop", {I(3)}, R"(Key("3"))", "{1: 2}"},
        {dict({{S("a"), I(2)}}), "pop", {S("b")}, R"(Key("'b'"))", "{'a': 2}"},
        {dict({{tuple({I(1), S("x")}), I(2)}}), "pop", {tuple({I(1), S("y")})}, R"x(Key("(1, 'y')"))x",
         "{(1, 'x'): 2}"},
        {dict(one_two()), "setdefault", {I(1)}, "2", "{1: 2}"},
        {dict(one_two()), "setdefault", {F(1.0), I(9)}, "2", "{1: 2}"},
        {dict(one_two()), "setdefault", {I(3), list({})}, "[]", "{1: 2, 3: []}"},
        {dict({}), "setdefault", {I(1)}, R"(Type("setdefault() missing an argument"))", "{}"},
    });
}

TEST(DictMethods, ListsOfKeysValuesAndItems) {
    const Pairs pairs{{I(1), S("a")}, {S("k"), list({I(2)})}, {F(0.5), none_value()}};
    // keys, values and items return lists in insertion order; clear returns None and empties the
    // dict.
    run({
        {dict(pairs), "keys", {}, "[1, 'k', 0.5]", "{1: 'a', 'k': [2], 0.5: None}"},
        {dict(pairs), "values", {}, "['a', [2], None]", "{1: 'a', 'k': [2], 0.5: None}"},
        {dict(pairs), "items", {}, "[(1, 'a'), ('k', [2]), (0.5, None)]", "{1: 'a', 'k': [2], 0.5: None}"},
        {dict(pairs), "copy", {}, "{1: 'a', 'k': [2], 0.5: None}", "{1: 'a', 'k': [2], 0.5: None}"},
        {dict(pairs), "clear", {}, "None", "{}"},
        {dict({}), "items", {}, "[]", "{}"},
    });

    // The lists are snapshots, not views; their elements are shared.
    const RuntimeValue d = dict(pairs);
    // The list is taken before the pop, so it still holds 'a' afterwards; the inner list [2] is
    // the same object in both, so appending through the snapshot shows in d.
    const Result<RuntimeValue> values = call_method(d, "values", {});
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(call(d, "pop", {I(1)}), "'a'");
    EXPECT_EQ(value_repr(*values), "['a', [2], None]");
    EXPECT_EQ(call(values->list_cell().items[1], "append", {I(3)}), "None");
    EXPECT_EQ(value_repr(d), "{'k': [2, 3], 0.5: None}");

    // copy is a new dict: changing it leaves the original.
    const Result<RuntimeValue> copied = call_method(d, "copy", {});
    ASSERT_TRUE(copied.has_value());
    // Clearing the copy leaves d untouched.
    EXPECT_EQ(call(*copied, "clear", {}), "None");
    EXPECT_EQ(value_repr(d), "{'k': [2, 3], 0.5: None}");
}

TEST(DictMethods, Update) {
    // An equal key keeps its place and its original key object: True stays the key and takes 'x',
    // and 2 stays the key when 2.0 is given. Anything but a dict, an empty list included, is
    // Unsupported.
    run({
        // An equal key keeps its place and its own key, and takes the new value.
        {dict({{I(1), I(2)}, {I(3), I(4)}}), "update", {dict({{I(1), I(5)}})}, "None", "{1: 5, 3: 4}"},
        {dict({{I(1), I(2)}, {I(2), I(3)}}), "update", {dict({{F(2.0), I(9)}, {I(4), I(1)}})}, "None",
         "{1: 2, 2: 9, 4: 1}"},
        {dict({{B(true), I(1)}}), "update", {dict({{I(1), S("x")}})}, "None", "{True: 'x'}"},
        {dict(one_two()), "update", {dict({})}, "None", "{1: 2}"},
        {dict({}), "update", {list({I(1)})}, R"(Unsupported("dict.update with a non-dict"))", "{}"},
        {dict(one_two()), "update", {none_value()}, R"(Unsupported("dict.update with a non-dict"))", "{1: 2}"},
    });

    // Updating from itself leaves the dict as it is, also with a key that
    // equals nothing.
    const RuntimeValue d = dict({{I(1), I(2)}, {kNaN, I(3)}});
    // The NaN key equals nothing, yet updating from d itself adds no second nan entry, and
    // borrow_state is expected back at 0 once the call returns.
    EXPECT_EQ(call(d, "update", {d}), "None");
    EXPECT_EQ(value_repr(d), "{1: 2, nan: 3}");
    EXPECT_EQ(borrow_state(d), 0);
    // A value that is the dict itself is stored as a reference.
    const RuntimeValue holder = dict({});
    // holder ends up holding itself, which repr shows as {...}.
    EXPECT_EQ(call(holder, "update", {dict({{S("me"), holder}})}), "None");
    EXPECT_EQ(value_repr(holder), "{'me': {...}}");
    // pop returns holder itself, which is empty by the time it is shown, hence {}.
    EXPECT_EQ(call(holder, "pop", {S("me")}), "{}");  // breaks the cycle again
}

TEST(DictMethods, StoredDefaultIsShared) {
    const RuntimeValue d = dict({});
    const RuntimeValue fallback = list({});
    // The default is stored and returned as the same object, compared here by payload, so later
    // changes to fallback show inside d.
    const Result<RuntimeValue> got = call_method(d, "setdefault", {S("k"), fallback});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->payload(), fallback.payload());
    EXPECT_EQ(call(fallback, "append", {I(1)}), "None");
    EXPECT_EQ(value_repr(d), "{'k': [1]}");
}

TEST(DictMethods, MissingArgumentsAndOtherNames) {
    for (const char* name : {"get", "pop", "setdefault", "update"}) {
        SCOPED_TRACE(name);
        // Each of these names needs at least one argument; called with none, it is a Type error
        // naming the method.
        EXPECT_EQ(call(dict(one_two()), name, {}), "Type(\"" + std::string(name) + "() missing an argument\")");
    }
    // Names not offered, including popitem and the empty name, are Unsupported, with the name
    // placed after "method .".
    for (const char* name : {"popitem", "has_key", "fromkeys", "Keys", "add", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(dict(one_two()), name, {I(1)}), "Unsupported(\"method ." + std::string(name) + "\")");
    }
}

Args one_two_elements() { return {I(1), I(2)}; }

TEST(SetMethods, AddDiscardRemovePop) {
    // 2.0 equals 2, so adding it changes nothing, and removing 1.0 removes 1. pop takes the first
    // element in insertion order: {3, 1, 2} gives 3. Popping an empty set is a Key error with a
    // quoted message.
    run({
        {set(one_two_elements()), "add", {I(3)}, "None", "{1, 2, 3}"},
        {set(one_two_elements()), "add", {F(2.0)}, "None", "{1, 2}"},
        {set(one_two_elements()), "discard", {I(3)}, "None", "{1, 2}"},
        {set(one_two_elements()), "discard", {I(1)}, "None", "{2}"},
        {set(one_two_elements()), "remove", {F(1.0)}, "None", "{2}"},
        {set(one_two_elements()), "remove", {I(3)}, R"(Key("3"))", "{1, 2}"},
        {set(one_two_elements()), "remove", {S("q")}, R"(Key("'q'"))", "{1, 2}"},
        {set({kNaN}), "remove", {kNaN}, R"(Key("nan"))", "{nan}"},  // a NaN equals nothing
        {set({I(3), I(1), I(2)}), "pop", {}, "3", "{1, 2}"},
        {set({}), "pop", {}, R"(Key("'pop from an empty set'"))", "set()"},
        {set(one_two_elements()), "clear", {}, "None", "set()"},
        {set(one_two_elements()), "copy", {}, "{1, 2}", "{1, 2}"},
    });
}

TEST(SetMethods, ResultsInInsertionOrder) {
    // Results keep first-seen elements in insertion order: {1.0, 2} united with [1, True, 2.0]
    // stays {1.0, 2}. A string expands into its characters and a dict into its keys. intersection
    // follows the receiver's order, giving {2, 3}.
    run({
        {set(one_two_elements()), "union", {list({I(2), I(3)}), list({I(3), I(4)})}, "{1, 2, 3, 4}", "{1, 2}"},
        {set(one_two_elements()), "union", {}, "{1, 2}", "{1, 2}"},
        {set({F(1.0), I(2)}), "union", {list({I(1), B(true), F(2.0)})}, "{1.0, 2}", "{1.0, 2}"},
        {set({S("a")}), "union", {S("ab")}, "{'a', 'b'}", "{'a'}"},
        {set({I(1)}), "union", {dict({{I(2), I(3)}})}, "{1, 2}", "{1}"},
        {set(one_two_elements()), "update", {list({I(2), I(3)}), tuple({I(3), I(4)})}, "None", "{1, 2, 3, 4}"},
        {set({I(1), I(2), I(3)}), "intersection", {}, "{1, 2, 3}", "{1, 2, 3}"},
        {set({I(1), I(2), I(3)}), "intersection", {list({I(2), I(3), I(4)}), list({I(3), I(2)})}, "{2, 3}",
         "{1, 2, 3}"},
        {set(one_two_elements()), "intersection_update", {list({I(2), I(3)})}, "None", "{2}"},
        {set({I(1), I(2), I(3)}), "difference", {list({I(2)}), list({I(3)})}, "{1}", "{1, 2, 3}"},
        {set({I(1), I(2), I(3)}), "difference", {}, "{1, 2, 3}", "{1, 2, 3}"},
        {set({I(1), I(2), I(3)}), "difference_update", {list({F(3.0)})}, "None", "{1, 2}"},
        {set(one_two_elements()), "symmetric_difference", {list({I(2), I(3)})}, "{1, 3}", "{1, 2}"},
        {set(one_two_elements()), "symmetric_difference", {list({I(2), I(3), I(3), I(5)})}, "{1, 3, 5}", "{1, 2}"},
        // Only the first argument is used (the second is still expanded).
        {set(one_two_elements()), "symmetric_difference", {list({I(2)}), list({I(5)})}, "{1}", "{1, 2}"},
    });
}

TEST(SetMethods, Comparisons) {
    // issubset looks only at its first argument, so the trailing empty list does not make the
    // result False.
    run({
        {set(one_two_elements()), "issubset", {list({I(1), I(2), I(3)})}, "True", "{1, 2}"},
        {set(one_two_elements()), "issubset", {list({I(1)})}, "False", "{1, 2}"},
        {set(one_two_elements()), "issubset", {list({I(1), I(2)}), list({})}, "True", "{1, 2}"},  // first only
        {set({}), "issubset", {list({})}, "True", "set()"},
        {set(one_two_elements()), "issuperset", {list({I(1)})}, "True", "{1, 2}"},
        {set(one_two_elements()), "issuperset", {list({I(1), I(3)})}, "False", "{1, 2}"},
        {set(one_two_elements()), "issuperset", {list({})}, "True", "{1, 2}"},
        {set(one_two_elements()), "isdisjoint", {list({I(3)})}, "True", "{1, 2}"},
        {set(one_two_elements()), "isdisjoint", {list({F(2.0), I(5)})}, "False", "{1, 2}"},
    });
}

TEST(SetMethods, FailuresLeaveTheSetAsItWas) {
    const RuntimeError not_iterable{ErrorKind::Type, "object is not iterable"};
    const std::string not_iterable_text = format_runtime_error(not_iterable);
    // Every argument is expanded before anything changes: update with [2] and then 5 fails and
    // leaves {1}. Because expansion comes before the name lookup, an unknown name or pop given a
    // non-iterable reports "not iterable" rather than Unsupported.
    run({
        {set({I(1)}), "union", {I(5)}, not_iterable_text, "{1}"},
        {set({I(1)}), "update", {list({I(2)}), I(5)}, not_iterable_text, "{1}"},
        {set({I(1)}), "intersection_update", {list({}), I(5)}, not_iterable_text, "{1}"},
        {set({I(1)}), "issuperset", {I(5)}, not_iterable_text, "{1}"},
        {set({I(1)}), "symmetric_difference", {list({}), I(5)}, not_iterable_text, "{1}"},
        // The arguments are expanded before the name is looked at.
        {set({I(1)}), "foo", {I(5)}, not_iterable_text, "{1}"},
        {set({I(1)}), "pop", {I(5)}, not_iterable_text, "{1}"},
        {set({I(1)}), "foo", {}, R"(Unsupported("method set.foo"))", "{1}"},
        {set({I(1)}), "append", {list({})}, R"(Unsupported("method set.append"))", "{1}"},
        {set({I(1)}), "Union", {list({})}, R"(Unsupported("method set.Union"))", "{1}"},
        {set({I(1)}), "symmetric_difference_update", {list({})},
         R"(Unsupported("method set.symmetric_difference_update"))", "{1}"},
    });
    // These methods need an argument; with none, each is a Type error naming the method.
    for (const char* name : {"add", "discard", "remove", "symmetric_difference", "issubset", "issuperset",
                             "isdisjoint"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(set({I(1)}), name, {}), "Type(\"" + std::string(name) + "() missing an argument\")");
    }
}

TEST(SetMethods, ArgumentThatIsTheReceiver) {
    const auto fresh = [] { return set({I(1), kNaN, I(2)}); };
    struct Case {
        std::string name;
        std::string result;
        std::string after;
    };
    // The receiver holds a NaN, which equals nothing, yet each element of s
    // is found in s itself.
    const std::vector<Case> cases = {
        {"update", "None", "{1, nan, 2}"},
        {"union", "{1, nan, 2}", "{1, nan, 2}"},
        {"intersection", "{1, nan, 2}", "{1, nan, 2}"},
        {"intersection_update", "None", "{1, nan, 2}"},
        {"difference", "set()", "{1, nan, 2}"},
        {"difference_update", "None", "set()"},
        {"symmetric_difference", "set()", "{1, nan, 2}"},
        {"issubset", "True", "{1, nan, 2}"},
        {"issuperset", "True", "{1, nan, 2}"},
        {"isdisjoint", "False", "{1, nan, 2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuntimeValue s = fresh();
        // A fresh set for each case, since difference_update empties its receiver.
        check_call(s, c.name, {s}, c.result, c.after);
    }
    // An empty set is disjoint from itself.
    const RuntimeValue empty = set({});
    EXPECT_EQ(call(empty, "isdisjoint", {empty}), "True");
    // Without a NaN the same holds by equality alone: a second, equal set.
    EXPECT_EQ(call(set(one_two_elements()), "difference", {set(one_two_elements())}), "set()");
}

TEST(SetMethods, ResultsAreNewSetsSharingTheElements) {
    const RuntimeValue inner = list({});
    const RuntimeValue s = set({inner});
    const Result<RuntimeValue> copied = call_method(s, "copy", {});
    ASSERT_TRUE(copied.has_value());
    // copy is a different set object from s; adding to it leaves s as {[]}.
    EXPECT_NE(copied->payload(), s.payload());
    EXPECT_TRUE(copied->is(ValueKind::Set));
    EXPECT_EQ(call(*copied, "add", {I(1)}), "None");
    EXPECT_EQ(value_repr(s), "{[]}");
    EXPECT_EQ(call(inner, "append", {I(9)}), "None");
    // The copy holds the same inner list, so appending 9 to inner shows there as [9].
    EXPECT_EQ(value_repr(*copied), "{[9], 1}");

    const Result<RuntimeValue> popped = call_method(s, "pop", {});
    ASSERT_TRUE(popped.has_value());
    // pop hands back the stored element itself, the same payload as inner.
    EXPECT_EQ(popped->payload(), inner.payload());
}

}  // namespace

}  // namespace dict_set_methods_test
