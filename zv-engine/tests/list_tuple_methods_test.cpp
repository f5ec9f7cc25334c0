// Methods of lists and tuples through call_method. Expected values are
// CPython 3.11's, except where this runtime deliberately differs: pop errors
// carry no text, a tuple's index failure reads "... is not in list", a float
// position is "an integer is required", and lists also offer the deque
// methods (appendleft, popleft) and the set-like add, discard and update.
#include "method_test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace zv;
using namespace method_test;

namespace {

struct ListCall {
    Args initial;
    std::string name;
    Args args;
    std::string result;  // repr of the result, or the error
    std::string after;   // repr of the list afterwards
};

void run_list_calls(const std::vector<ListCall>& cases) {
    for (const ListCall& c : cases) {
        const RuntimeValue receiver = list(c.initial);
        SCOPED_TRACE(value_repr(receiver) + "." + c.name + " with " + value_repr(list(c.args)));
        EXPECT_EQ(call(receiver, c.name, c.args), c.result);
        EXPECT_EQ(value_repr(receiver), c.after);
        EXPECT_EQ(borrow_state(receiver), 0);
    }
}

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(ListMethods, ChangesAndResults) {
    run_list_calls({
        {{i(1), i(2)}, "append", {i(3)}, "None", "[1, 2, 3]"},
        {{i(1), i(2)}, "append", {i(3), i(4)}, "None", "[1, 2, 3]"},  // extra arguments are ignored
        {{i(1), i(2)}, "appendleft", {i(0)}, "None", "[0, 1, 2]"},
        {{i(1)}, "extend", {s("ab")}, "None", "[1, 'a', 'b']"},
        {{i(1)}, "extend", {dict({{i(5), i(6)}, {i(7), i(8)}})}, "None", "[1, 5, 7]"},
        {{i(1)}, "extend", {tuple({})}, "None", "[1]"},
        {{i(1), i(2), i(3)}, "pop", {}, "3", "[1, 2]"},
        {{i(1), i(2), i(3)}, "pop", {i(-1)}, "3", "[1, 2]"},
        {{i(1), i(2), i(3)}, "pop", {i(0)}, "1", "[2, 3]"},
        {{i(1), i(2), i(3)}, "pop", {i(-3)}, "1", "[2, 3]"},
        {{i(1), i(2), i(3)}, "pop", {b(true)}, "2", "[1, 3]"},
        {{i(1), i(2), i(3)}, "popleft", {}, "1", "[2, 3]"},
        {{i(1), i(2), i(1)}, "remove", {i(1)}, "None", "[2, 1]"},
        {{i(1), i(2)}, "remove", {f(1.0)}, "None", "[2]"},
        {{i(1), i(2)}, "discard", {i(2)}, "None", "[1]"},
        {{i(1), i(2)}, "discard", {i(3)}, "None", "[1, 2]"},
        {{i(1), i(2)}, "add", {f(2.0)}, "None", "[1, 2]"},
        {{i(1), i(2)}, "add", {i(3)}, "None", "[1, 2, 3]"},
        // Duplicates inside the argument count too: the list is searched as it grows.
        {{i(1), i(2)}, "update", {list({i(2), i(3), i(3), f(4.0), i(4)})}, "None", "[1, 2, 3, 4.0]"},
        {{i(1), i(2)}, "clear", {}, "None", "[]"},
        {{i(1), i(2)}, "copy", {}, "[1, 2]", "[1, 2]"},
        {{i(3), i(1), i(2)}, "reverse", {}, "None", "[2, 1, 3]"},
        {{}, "reverse", {}, "None", "[]"},
        {{i(1), i(2), i(3)}, "index", {f(2.0)}, "1", "[1, 2, 3]"},
        {{i(1), i(2), i(2)}, "index", {i(2)}, "1", "[1, 2, 2]"},
        {{i(1), f(1.0), b(true), i(2)}, "count", {i(1)}, "3", "[1, 1.0, True, 2]"},
        {{i(1), i(2)}, "count", {s("1")}, "0", "[1, 2]"},
    });
}

TEST(ListMethods, InsertPositions) {
    // A negative position counts from the end and stops at the start; one
    // past the end appends.
    const Args start{i(1), i(2), i(3)};
    run_list_calls({
        {start, "insert", {i(-10), i(0)}, "None", "[0, 1, 2, 3]"},
        {start, "insert", {i(10), i(4)}, "None", "[1, 2, 3, 4]"},
        {start, "insert", {i(-1), i(9)}, "None", "[1, 2, 9, 3]"},
        {start, "insert", {i(-3), i(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {i(-4), i(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {i(0), i(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {i(1), i(9)}, "None", "[1, 9, 2, 3]"},
        {start, "insert", {i(3), i(9)}, "None", "[1, 2, 3, 9]"},
        {start, "insert", {b(true), i(9)}, "None", "[1, 9, 2, 3]"},
        {start, "insert", {i(kMin), i(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {i(kMax), i(9)}, "None", "[1, 2, 3, 9]"},
        {{}, "insert", {i(-1), i(9)}, "None", "[9]"},
    });
}

TEST(ListMethods, FailuresLeaveTheListAsItWas) {
    const Args start{i(1), i(2), i(3)};
    run_list_calls({
        {{}, "pop", {}, "Index", "[]"},
        {{}, "pop", {i(0)}, "Index", "[]"},
        {start, "pop", {i(3)}, "Index", "[1, 2, 3]"},
        {start, "pop", {i(-4)}, "Index", "[1, 2, 3]"},
        {start, "pop", {i(kMin)}, "Index", "[1, 2, 3]"},
        {start, "pop", {f(1.0)}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "pop", {none()}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "pop", {big("1180591620717411303424")}, R"(Unsupported("an integer beyond 64 bits"))", "[1, 2, 3]"},
        {{}, "popleft", {}, "Index", "[]"},
        {start, "remove", {i(4)}, R"(Value("list.remove(x): x not in list"))", "[1, 2, 3]"},
        {start, "index", {i(4)}, R"(Value("4 is not in list"))", "[1, 2, 3]"},
        {start, "index", {s("a")}, R"(Value("'a' is not in list"))", "[1, 2, 3]"},
        {start, "index", {list({i(1)})}, R"(Value("[1] is not in list"))", "[1, 2, 3]"},
        // The position is read before the element, so a bad position wins.
        {start, "insert", {f(1.5)}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "insert", {f(1.5), i(0)}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "insert", {i(0)}, R"(Type("insert() missing an argument"))", "[1, 2, 3]"},
        {start, "extend", {i(5)}, R"(Type("object is not iterable"))", "[1, 2, 3]"},
        {start, "update", {i(5)}, R"(Type("object is not iterable"))", "[1, 2, 3]"},
    });
}

TEST(ListMethods, MissingArgumentNamesTheMethod) {
    for (const char* name : {"append", "appendleft", "insert", "extend", "remove", "discard", "add", "update",
                             "index", "count"}) {
        SCOPED_TRACE(name);
        const RuntimeValue receiver = list({i(1)});
        EXPECT_EQ(call(receiver, name, {}), "Type(\"" + std::string(name) + "() missing an argument\")");
        EXPECT_EQ(value_repr(receiver), "[1]");
        EXPECT_EQ(borrow_state(receiver), 0);
    }
}

TEST(ListMethods, NamesOutsideTheTable) {
    // sort is the builtin's, not a method; names are matched exactly.
    for (const char* name : {"sort", "Append", "append ", "", "pop_", "popright", "keys", "union"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(list({i(1)}), name, {i(1)}), "Unsupported(\"method ." + std::string(name) + "\")");
    }
}

TEST(ListMethods, ArgumentThatIsTheReceiver) {
    const RuntimeValue doubled = list({i(1), i(2)});
    EXPECT_EQ(call(doubled, "extend", {doubled}), "None");
    EXPECT_EQ(value_repr(doubled), "[1, 2, 1, 2]");

    const RuntimeValue self_holding = list({i(1), i(2)});
    EXPECT_EQ(call(self_holding, "append", {self_holding}), "None");
    EXPECT_EQ(value_repr(self_holding), "[1, 2, [...]]");
    EXPECT_EQ(self_holding.list_cell().items[2].payload(), self_holding.payload());
    // Searching a list for itself compares it with itself under shared
    // borrows before the change takes the exclusive one.
    EXPECT_EQ(call(self_holding, "index", {self_holding}), "2");
    EXPECT_EQ(call(self_holding, "count", {self_holding}), "1");
    EXPECT_EQ(call(self_holding, "add", {self_holding}), "None");
    EXPECT_EQ(call(self_holding, "remove", {self_holding}), "None");
    EXPECT_EQ(value_repr(self_holding), "[1, 2]");
    EXPECT_EQ(borrow_state(self_holding), 0);

    const RuntimeValue unchanged = list({i(1), i(2)});
    EXPECT_EQ(call(unchanged, "update", {unchanged}), "None");
    EXPECT_EQ(value_repr(unchanged), "[1, 2]");

    // A NaN equals nothing, yet updating a list from itself adds nothing.
    const RuntimeValue with_nan = list({f(std::nan("")), i(1)});
    EXPECT_EQ(call(with_nan, "update", {with_nan}), "None");
    EXPECT_EQ(value_repr(with_nan), "[nan, 1]");
    // From another list the NaN is new (it equals no element).
    EXPECT_EQ(call(with_nan, "update", {list({f(std::nan(""))})}), "None");
    EXPECT_EQ(value_repr(with_nan), "[nan, 1, nan]");
}

TEST(ListMethods, ChangesAreSeenThroughEverySharingValue) {
    const RuntimeValue original = list({i(1)});
    const RuntimeValue alias = original;
    EXPECT_EQ(call(alias, "append", {i(2)}), "None");
    EXPECT_EQ(value_repr(original), "[1, 2]");

    // copy makes a new list that shares its elements.
    const RuntimeValue inner = list({});
    const RuntimeValue outer = list({inner});
    const Result<RuntimeValue> copied = call_method(outer, "copy", {});
    ASSERT_TRUE(copied.has_value());
    EXPECT_NE(copied->payload(), outer.payload());
    EXPECT_EQ(call(*copied, "append", {i(7)}), "None");
    EXPECT_EQ(value_repr(outer), "[[]]");
    EXPECT_EQ(call(inner, "append", {i(5)}), "None");
    EXPECT_EQ(value_repr(*copied), "[[5], 7]");

    // What a method keeps is the argument's payload, not a copy of it.
    const RuntimeValue element = list({});
    const RuntimeValue holder = list({});
    EXPECT_EQ(call(holder, "append", {element}), "None");
    EXPECT_EQ(call(element, "append", {s("x")}), "None");
    EXPECT_EQ(value_repr(holder), "[['x']]");

    // pop hands back the element itself.
    const Result<RuntimeValue> popped = call_method(holder, "pop", {});
    ASSERT_TRUE(popped.has_value());
    EXPECT_EQ(popped->payload(), element.payload());
}

TEST(TupleMethods, IndexAndCount) {
    struct Case {
        Args items;
        std::string name;
        Args args;
        std::string result;
    };
    const std::vector<Case> cases = {
        {{i(1), i(2)}, "count", {f(1.0)}, "1"},
        {{i(1), b(true), f(1.0), s("1")}, "count", {i(1)}, "3"},
        {{}, "count", {i(1)}, "0"},
        {{i(1), i(2), i(2)}, "index", {i(2)}, "1"},
        {{s("a"), list({i(1)})}, "index", {list({i(1)})}, "1"},
        {{i(1), i(2)}, "index", {tuple({i(3)})}, R"(Value("(3,) is not in list"))"},
        {{i(1), i(2)}, "index", {}, R"(Type("index() missing an argument"))"},
        {{i(1), i(2)}, "count", {}, R"(Type("count() missing an argument"))"},
        {{i(1), i(2)}, "append", {i(3)}, R"(Unsupported("method .append"))"},
        {{i(1), i(2)}, "pop", {}, R"(Unsupported("method .pop"))"},
        {{i(1), i(2)}, "Index", {i(1)}, R"(Unsupported("method .Index"))"},
    };
    for (const Case& c : cases) {
        const RuntimeValue receiver = tuple(c.items);
        SCOPED_TRACE(value_repr(receiver) + "." + c.name);
        EXPECT_EQ(call(receiver, c.name, c.args), c.result);
    }
}

}  // namespace
