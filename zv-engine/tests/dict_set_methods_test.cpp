// Methods of dicts and sets through call_method. Expected values are CPython
// 3.11's, with this runtime's deliberate differences: sets keep insertion
// order (so results are compared in that order), setdefault needs its
// default when the key is absent, dict.update takes only a dict, popitem is
// not offered, and a set method expands its arguments before it looks at
// its name.
#include "method_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zv;
using namespace method_test;

namespace {

// A float NaN compares unequal to everything, itself included, so cases built on it separate
// lookups by equality (remove of a NaN fails with Key("nan")) from calls whose argument is the
// receiver itself, where every element still counts as present.
const RuntimeValue kNaN = float_value(std::nan(""));

// One table case: the receiver, the method name, its arguments, the expected text of the result
// and the expected repr of the receiver after the call.
struct Call {
    RuntimeValue receiver;  // made fresh for each case
    std::string name;
    Args args;
    std::string result;  // repr of the result, or the error
    std::string after;   // repr of the receiver afterwards
};

// Each case is checked three ways: the returned text, the receiver's repr (so a failing call must
// leave it unchanged), and a borrow_state of 0, so no borrow may stay held after any call, whether
// it succeeds or fails.
void run(const std::vector<Call>& cases) {
    for (const Call& c : cases) {
        // The trace label is built before the call, so it shows the receiver as it was before. The
        // arguments are wrapped in a list only so that they can be printed with value_repr.
        SCOPED_TRACE(value_repr(c.receiver) + "." + c.name + " with " + value_repr(list(c.args)));
        // call yields one string either way: the repr of a result such as "2", or an error such as
        // Key("3"), so success and failure share one expected field.
        EXPECT_EQ(call(c.receiver, c.name, c.args), c.result);
        EXPECT_EQ(value_repr(c.receiver), c.after);
        EXPECT_EQ(borrow_state(c.receiver), 0);
    }
}

// Returns new pairs on each call, so each dict case starts from its own {1: 2}.
Pairs one_two() { return {{i(1), i(2)}}; }

// A missing key's error carries that key's repr: s("b") gives Key("'b'"), and a tuple gives
// Key("(1, 'y')"). Keys f(1.0) and b(true) find the int key 1 because they compare equal to it.
TEST(DictMethods, LookupAndRemoval) {
    run({
        {dict(one_two()), "get", {i(1)}, "2", "{1: 2}"},
        {dict(one_two()), "get", {f(1.0)}, "2", "{1: 2}"},  // equal keys of other kinds match
        {dict(one_two()), "get", {b(true)}, "2", "{1: 2}"},
        {dict(one_two()), "get", {i(5)}, "None", "{1: 2}"},
        {dict(one_two()), "get", {i(5), i(7)}, "7", "{1: 2}"},
        {dict(one_two()), "get", {i(1), i(7)}, "2", "{1: 2}"},
        {dict(one_two()), "pop", {i(1)}, "2", "{}"},
        {dict({{i(1), i(2)}, {i(3), i(4)}, {i(5), i(6)}}), "pop", {i(3)}, "4", "{1: 2, 5: 6}"},
        {dict(one_two()), "pop", {i(3), none()}, "None", "{1: 2}"},
        {dict(one_two()), "pop", {i(1), none()}, "2", "{}"},
        {dict(one_two()), "pop", {i(3)}, R"(Key("3"))", "{1: 2}"},
        {dict({{s("a"), i(2)}}), "pop", {s("b")}, R"(Key("'b'"))", "{'a': 2}"},
        {dict({{tuple({i(1), s("x")}), i(2)}}), "pop", {tuple({i(1), s("y")})}, R"x(Key("(1, 'y')"))x",
         "{(1, 'x'): 2}"},
        {dict(one_two()), "setdefault", {i(1)}, "2", "{1: 2}"},
        {dict(one_two()), "setdefault", {f(1.0), i(9)}, "2", "{1: 2}"},
        {dict(one_two()), "setdefault", {i(3), list({})}, "[]", "{1: 2, 3: []}"},
        {dict({}), "setdefault", {i(1)}, R"(Type("setdefault() missing an argument"))", "{}"},
    });
}

// keys, values and items follow insertion order across mixed key kinds (int, str, float), and they
// return plain lists.
TEST(DictMethods, ListsOfKeysValuesAndItems) {
    const Pairs pairs{{i(1), s("a")}, {s("k"), list({i(2)})}, {f(0.5), none()}};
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
    // Taken before the pop, so the later repr shows that removing key 1 from d does not reach this
    // list, which still holds 'a'.
    const Result<RuntimeValue> values = call_method(d, "values", {});
    ASSERT_TRUE(values.has_value());
    EXPECT_EQ(call(d, "pop", {i(1)}), "'a'");
    EXPECT_EQ(value_repr(*values), "['a', [2], None]");
    // items[1] is the same [2] that d holds, so appending 3 through the snapshot shows up in d as
    // [2, 3].
    EXPECT_EQ(call(values->list_cell().items[1], "append", {i(3)}), "None");
    EXPECT_EQ(value_repr(d), "{'k': [2, 3], 0.5: None}");

    // copy is a new dict: changing it leaves the original.
    const Result<RuntimeValue> copied = call_method(d, "copy", {});
    ASSERT_TRUE(copied.has_value());
    EXPECT_EQ(call(*copied, "clear", {}), "None");
    EXPECT_EQ(value_repr(d), "{'k': [2, 3], 0.5: None}");
}

// For an equal key, the receiver keeps its own key object and position. Updating {True: 1} with
// {1: 'x'} prints {True: 'x'}, and 2.0 updates the int key 2 in place while the new key 4 goes at
// the end.
TEST(DictMethods, Update) {
    run({
        // An equal key keeps its place and its own key, and takes the new value.
        {dict({{i(1), i(2)}, {i(3), i(4)}}), "update", {dict({{i(1), i(5)}})}, "None", "{1: 5, 3: 4}"},
        {dict({{i(1), i(2)}, {i(2), i(3)}}), "update", {dict({{f(2.0), i(9)}, {i(4), i(1)}})}, "None",
         "{1: 2, 2: 9, 4: 1}"},
        {dict({{b(true), i(1)}}), "update", {dict({{i(1), s("x")}})}, "None", "{True: 'x'}"},
        {dict(one_two()), "update", {dict({})}, "None", "{1: 2}"},
        {dict({}), "update", {list({i(1)})}, R"(Unsupported("dict.update with a non-dict"))", "{}"},
        {dict(one_two()), "update", {none()}, R"(Unsupported("dict.update with a non-dict"))", "{1: 2}"},
    });

    // Updating from itself leaves the dict as it is, also with a key that
    // equals nothing.
    const RuntimeValue d = dict({{i(1), i(2)}, {kNaN, i(3)}});
    // d is both receiver and argument. The result stays unchanged, even though its NaN key equals
    // no key, and borrow_state returns to 0 after the self-update.
    EXPECT_EQ(call(d, "update", {d}), "None");
    EXPECT_EQ(value_repr(d), "{1: 2, nan: 3}");
    EXPECT_EQ(borrow_state(d), 0);
    // A value that is the dict itself is stored as a reference.
    const RuntimeValue holder = dict({});
    // holder ends up as a value inside itself, and its repr prints {...} at the point of
    // recursion.
    EXPECT_EQ(call(holder, "update", {dict({{s("me"), holder}})}), "None");
    EXPECT_EQ(value_repr(holder), "{'me': {...}}");
    // pop returns holder itself. By the time it is printed, the 'me' entry is gone, so the popped
    // value shows as {}.
    EXPECT_EQ(call(holder, "pop", {s("me")}), "{}");  // breaks the cycle again
}

// setdefault stores and returns the default's own payload, so an append through fallback is
// visible inside d.
TEST(DictMethods, StoredDefaultIsShared) {
    const RuntimeValue d = dict({});
    const RuntimeValue fallback = list({});
    const Result<RuntimeValue> got = call_method(d, "setdefault", {s("k"), fallback});
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->payload(), fallback.payload());
    EXPECT_EQ(call(fallback, "append", {i(1)}), "None");
    EXPECT_EQ(value_repr(d), "{'k': [1]}");
}

// Dict errors for unknown names print no type prefix ("method .popitem"). The empty name gives
// "method .", and "Keys" shows that names are matched with case.
TEST(DictMethods, MissingArgumentsAndOtherNames) {
    for (const char* name : {"get", "pop", "setdefault", "update"}) {
        SCOPED_TRACE(name);
        // Each of these four methods called with no arguments reports a Type error naming itself.
        EXPECT_EQ(call(dict(one_two()), name, {}), "Type(\"" + std::string(name) + "() missing an argument\")");
    }
    for (const char* name : {"popitem", "has_key", "fromkeys", "Keys", "add", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(dict(one_two()), name, {i(1)}), "Unsupported(\"method ." + std::string(name) + "\")");
    }
}

// Returns new elements on each call, so each set case starts from its own {1, 2}.
Args one_two_elements() { return {i(1), i(2)}; }

// pop removes the earliest inserted element: {3, 1, 2} yields 3 and leaves {1, 2}. add(2.0)
// changes nothing because 2.0 equals 2.
TEST(SetMethods, AddDiscardRemovePop) {
    run({
        {set(one_two_elements()), "add", {i(3)}, "None", "{1, 2, 3}"},
        {set(one_two_elements()), "add", {f(2.0)}, "None", "{1, 2}"},
        {set(one_two_elements()), "discard", {i(3)}, "None", "{1, 2}"},
        {set(one_two_elements()), "discard", {i(1)}, "None", "{2}"},
        {set(one_two_elements()), "remove", {f(1.0)}, "None", "{2}"},
        {set(one_two_elements()), "remove", {i(3)}, R"(Key("3"))", "{1, 2}"},
        {set(one_two_elements()), "remove", {s("q")}, R"(Key("'q'"))", "{1, 2}"},
        {set({kNaN}), "remove", {kNaN}, R"(Key("nan"))", "{nan}"},  // a NaN equals nothing
        {set({i(3), i(1), i(2)}), "pop", {}, "3", "{1, 2}"},
        {set({}), "pop", {}, R"(Key("'pop from an empty set'"))", "set()"},
        {set(one_two_elements()), "clear", {}, "None", "set()"},
        {set(one_two_elements()), "copy", {}, "{1, 2}", "{1, 2}"},
    });
}

// Results follow the receiver's order, then first appearance in the arguments. {1.0, 2} united
// with [1, True, 2.0] keeps 1.0, a string expands to its characters and a dict to its keys.
// intersection gives {2, 3} in the receiver's order, not the argument's order [3, 2].
TEST(SetMethods, ResultsInInsertionOrder) {
    run({
        {set(one_two_elements()), "union", {list({i(2), i(3)}), list({i(3), i(4)})}, "{1, 2, 3, 4}", "{1, 2}"},
        {set(one_two_elements()), "union", {}, "{1, 2}", "{1, 2}"},
        {set({f(1.0), i(2)}), "union", {list({i(1), b(true), f(2.0)})}, "{1.0, 2}", "{1.0, 2}"},
        {set({s("a")}), "union", {s("ab")}, "{'a', 'b'}", "{'a'}"},
        {set({i(1)}), "union", {dict({{i(2), i(3)}})}, "{1, 2}", "{1}"},
        {set(one_two_elements()), "update", {list({i(2), i(3)}), tuple({i(3), i(4)})}, "None", "{1, 2, 3, 4}"},
        {set({i(1), i(2), i(3)}), "intersection", {}, "{1, 2, 3}", "{1, 2, 3}"},
        {set({i(1), i(2), i(3)}), "intersection", {list({i(2), i(3), i(4)}), list({i(3), i(2)})}, "{2, 3}",
         "{1, 2, 3}"},
        {set(one_two_elements()), "intersection_update", {list({i(2), i(3)})}, "None", "{2}"},
        {set({i(1), i(2), i(3)}), "difference", {list({i(2)}), list({i(3)})}, "{1}", "{1, 2, 3}"},
        {set({i(1), i(2), i(3)}), "difference", {}, "{1, 2, 3}", "{1, 2, 3}"},
        {set({i(1), i(2), i(3)}), "difference_update", {list({f(3.0)})}, "None", "{1, 2}"},
        {set(one_two_elements()), "symmetric_difference", {list({i(2), i(3)})}, "{1, 3}", "{1, 2}"},
        {set(one_two_elements()), "symmetric_difference", {list({i(2), i(3), i(3), i(5)})}, "{1, 3, 5}", "{1, 2}"},
        // Only the first argument is used (the second is still expanded).
        {set(one_two_elements()), "symmetric_difference", {list({i(2)}), list({i(5)})}, "{1}", "{1, 2}"},
    });
}

// issubset and issuperset look only at their first argument. The empty set is a subset of an empty
// list, and every set is a superset of one.
TEST(SetMethods, Comparisons) {
    run({
        {set(one_two_elements()), "issubset", {list({i(1), i(2), i(3)})}, "True", "{1, 2}"},
        {set(one_two_elements()), "issubset", {list({i(1)})}, "False", "{1, 2}"},
        {set(one_two_elements()), "issubset", {list({i(1), i(2)}), list({})}, "True", "{1, 2}"},  // first only
        {set({}), "issubset", {list({})}, "True", "set()"},
        {set(one_two_elements()), "issuperset", {list({i(1)})}, "True", "{1, 2}"},
        {set(one_two_elements()), "issuperset", {list({i(1), i(3)})}, "False", "{1, 2}"},
        {set(one_two_elements()), "issuperset", {list({})}, "True", "{1, 2}"},
        {set(one_two_elements()), "isdisjoint", {list({i(3)})}, "True", "{1, 2}"},
        {set(one_two_elements()), "isdisjoint", {list({f(2.0), i(5)})}, "False", "{1, 2}"},
    });
}

TEST(SetMethods, FailuresLeaveTheSetAsItWas) {
    // Formatting the error the same way call does keeps the expected text in step with the
    // runtime's own wording.
    const RuntimeError not_iterable{ErrorKind::Type, "object is not iterable"};
    const std::string not_iterable_text = format_runtime_error(not_iterable);
    // Every argument is expanded before any change. So update with [2] followed by 5 fails on the
    // 5 and still leaves {1}, not {1, 2}.
    run({
        {set({i(1)}), "union", {i(5)}, not_iterable_text, "{1}"},
        {set({i(1)}), "update", {list({i(2)}), i(5)}, not_iterable_text, "{1}"},
        {set({i(1)}), "intersection_update", {list({}), i(5)}, not_iterable_text, "{1}"},
        {set({i(1)}), "issuperset", {i(5)}, not_iterable_text, "{1}"},
        {set({i(1)}), "symmetric_difference", {list({}), i(5)}, not_iterable_text, "{1}"},
        // The arguments are expanded before the name is looked at.
        {set({i(1)}), "foo", {i(5)}, not_iterable_text, "{1}"},
        {set({i(1)}), "pop", {i(5)}, not_iterable_text, "{1}"},
        {set({i(1)}), "foo", {}, R"(Unsupported("method set.foo"))", "{1}"},
        {set({i(1)}), "append", {list({})}, R"(Unsupported("method set.append"))", "{1}"},
        {set({i(1)}), "Union", {list({})}, R"(Unsupported("method set.Union"))", "{1}"},
        {set({i(1)}), "symmetric_difference_update", {list({})},
         R"(Unsupported("method set.symmetric_difference_update"))", "{1}"},
    });
    // Each name here needs an argument. Omitting it gives a Type error naming the method, and the
    // receiver is not changed.
    for (const char* name : {"add", "discard", "remove", "symmetric_difference", "issubset", "issuperset",
                             "isdisjoint"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(set({i(1)}), name, {}), "Type(\"" + std::string(name) + "() missing an argument\")");
    }
}

// Passing a set as its own argument must take its elements as present without comparing them,
// because the NaN would otherwise fail an equality lookup. difference_update therefore empties the
// set.
TEST(SetMethods, ArgumentThatIsTheReceiver) {
    // A new set for each case, because difference_update empties its receiver and later cases need
    // the full three elements.
    const auto fresh = [] { return set({i(1), kNaN, i(2)}); };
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
        // The same value is passed as receiver and argument, and borrow_state must be 0
        // afterwards.
        EXPECT_EQ(call(s, c.name, {s}), c.result);
        EXPECT_EQ(value_repr(s), c.after);
        EXPECT_EQ(borrow_state(s), 0);
    }
    // An empty set is disjoint from itself.
    const RuntimeValue empty = set({});
    // With no elements there is nothing shared, so isdisjoint is True here but False for the
    // non-empty set above.
    EXPECT_EQ(call(empty, "isdisjoint", {empty}), "True");
    // Without a NaN the same holds by equality alone: a second, equal set.
    EXPECT_EQ(call(set(one_two_elements()), "difference", {set(one_two_elements())}), "set()");
}

// copy gives a distinct Set payload. Adding to it leaves s at {[]}, but the shared inner list
// carries its later [9] into the copy, which prints {[9], 1}.
TEST(SetMethods, ResultsAreNewSetsSharingTheElements) {
    const RuntimeValue inner = list({});
    const RuntimeValue s = set({inner});
    const Result<RuntimeValue> copied = call_method(s, "copy", {});
    ASSERT_TRUE(copied.has_value());
    EXPECT_NE(copied->payload(), s.payload());
    EXPECT_TRUE(copied->is(ValueKind::Set));
    EXPECT_EQ(call(*copied, "add", {i(1)}), "None");
    EXPECT_EQ(value_repr(s), "{[]}");
    EXPECT_EQ(call(inner, "append", {i(9)}), "None");
    EXPECT_EQ(value_repr(*copied), "{[9], 1}");

    const Result<RuntimeValue> popped = call_method(s, "pop", {});
    ASSERT_TRUE(popped.has_value());
    // pop hands back the stored element itself, with the same payload as inner.
    EXPECT_EQ(popped->payload(), inner.payload());
}

}  // namespace
