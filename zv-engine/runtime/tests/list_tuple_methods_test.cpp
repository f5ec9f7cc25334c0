// Methods of lists and tuples through call_method. Expected values are
// CPython 3.11's, except where this runtime deliberately differs: pop errors
// carry no text, a tuple's index failure reads "... is not in list", a float
// position is "an integer is required", and lists also offer the deque
// methods (appendleft, popleft) and the set-like add, discard and update.
#include <zv/py/size_limits.hpp>
#include "support/method_calls.hpp"
#include "support/special_numbers.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/subscript.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace list_tuple_methods_test {

using namespace zv;
using namespace zv_test;

namespace {

struct ListCall {
    Args initial;
    std::string name;
    Args args;
    std::string result;  // repr of the result, or the error
    std::string after;   // repr of the list afterwards
};

void run_list_calls(const std::vector<ListCall>& cases) {
    for (const ListCall& c : cases) check_call(list(c.initial), c.name, c.args, c.result, c.after);
}

TEST(ListMethods, ChangesAndResults) {
    run_list_calls({
        {{I(1), I(2)}, "append", {I(3)}, "None", "[1, 2, 3]"},
        {{I(1), I(2)}, "append", {I(3), I(4)}, "None", "[1, 2, 3]"},  // extra arguments are ignored
        {{I(1), I(2)}, "appendleft", {I(0)}, "None", "[0, 1, 2]"},
        {{I(1)}, "extend", {S("ab")}, "None", "[1, 'a', 'b']"},
        {{I(1)}, "extend", {dict({{I(5), I(6)}, {I(7), I(8)}})}, "None", "[1, 5, 7]"},
        {{I(1)}, "extend", {tuple({})}, "None", "[1]"},
        {{I(1), I(2), I(3)}, "pop", {}, "3", "[1, 2]"},
        {{I(1), I(2), I(3)}, "pop", {I(-1)}, "3", "[1, 2]"},
        {{I(1), I(2), I(3)}, "pop", {I(0)}, "1", "[2, 3]"},
        {{I(1), I(2), I(3)}, "pop", {I(-3)}, "1", "[2, 3]"},
        {{I(1), I(2), I(3)}, "pop", {B(true)}, "2", "[1, 3]"},
        {{I(1), I(2), I(3)}, "popleft", {}, "1", "[2, 3]"},
        {{I(1), I(2), I(1)}, "remove", {I(1)}, "None", "[2, 1]"},
        {{I(1), I(2)}, "remove", {F(1.0)}, "None", "[2]"},
        {{I(1), I(2)}, "discard", {I(2)}, "None", "[1]"},
        {{I(1), I(2)}, "discard", {I(3)}, "None", "[1, 2]"},
        {{I(1), I(2)}, "add", {F(2.0)}, "None", "[1, 2]"},
        {{I(1), I(2)}, "add", {I(3)}, "None", "[1, 2, 3]"},
        // Duplicates inside the argument count too: the list is searched as it grows.
        {{I(1), I(2)}, "update", {list({I(2), I(3), I(3), F(4.0), I(4)})}, "None", "[1, 2, 3, 4.0]"},
        {{I(1), I(2)}, "clear", {}, "None", "[]"},
        {{I(1), I(2)}, "copy", {}, "[1, 2]", "[1, 2]"},
        {{I(3), I(1), I(2)}, "reverse", {}, "None", "[2, 1, 3]"},
        {{}, "reverse", {}, "None", "[]"},
        {{I(1), I(2), I(3)}, "index", {F(2.0)}, "1", "[1, 2, 3]"},
        {{I(1), I(2), I(2)}, "index", {I(2)}, "1", "[1, 2, 2]"},
        {{I(1), F(1.0), B(true), I(2)}, "count", {I(1)}, "3", "[1, 1.0, True, 2]"},
        {{I(1), I(2)}, "count", {S("1")}, "0", "[1, 2]"},
    });
}

TEST(ListMethods, InsertPositions) {
    // A negative position counts from the end and stops at the start; one
    // past the end appends.
    const Args start{I(1), I(2), I(3)};
    run_list_calls({
        {start, "insert", {I(-10), I(0)}, "None", "[0, 1, 2, 3]"},
        {start, "insert", {I(10), I(4)}, "None", "[1, 2, 3, 4]"},
        {start, "insert", {I(-1), I(9)}, "None", "[1, 2, 9, 3]"},
        {start, "insert", {I(-3), I(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {I(-4), I(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {I(0), I(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {I(1), I(9)}, "None", "[1, 9, 2, 3]"},
        {start, "insert", {I(3), I(9)}, "None", "[1, 2, 3, 9]"},
        {start, "insert", {B(true), I(9)}, "None", "[1, 9, 2, 3]"},
        {start, "insert", {I(kMinInt), I(9)}, "None", "[9, 1, 2, 3]"},
        {start, "insert", {I(kMaxInt), I(9)}, "None", "[1, 2, 3, 9]"},
        {{}, "insert", {I(-1), I(9)}, "None", "[9]"},
    });
}

TEST(ListMethods, FailuresLeaveTheListAsItWas) {
    const Args start{I(1), I(2), I(3)};
    run_list_calls({
        {{}, "pop", {}, "Index", "[]"},
        {{}, "pop", {I(0)}, "Index", "[]"},
        {start, "pop", {I(3)}, "Index", "[1, 2, 3]"},
        {start, "pop", {I(-4)}, "Index", "[1, 2, 3]"},
        {start, "pop", {I(kMinInt)}, "Index", "[1, 2, 3]"},
        {start, "pop", {F(1.0)}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "pop", {none_value()}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "pop", {big("1180591620717411303424")}, R"(Unsupported("an integer beyond 64 bits"))", "[1, 2, 3]"},
        {{}, "popleft", {}, "Index", "[]"},
        {start, "remove", {I(4)}, R"(Value("list.remove(x): x not in list"))", "[1, 2, 3]"},
        {start, "index", {I(4)}, R"(Value("4 is not in list"))", "[1, 2, 3]"},
        {start, "index", {S("a")}, R"(Value("'a' is not in list"))", "[1, 2, 3]"},
        {start, "index", {list({I(1)})}, R"(Value("[1] is not in list"))", "[1, 2, 3]"},
        // The position is read before the element, so a bad position wins.
        {start, "insert", {F(1.5)}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "insert", {F(1.5), I(0)}, R"(Type("an integer is required"))", "[1, 2, 3]"},
        {start, "insert", {I(0)}, R"(Type("insert() missing an argument"))", "[1, 2, 3]"},
        {start, "extend", {I(5)}, R"(Type("object is not iterable"))", "[1, 2, 3]"},
        {start, "update", {I(5)}, R"(Type("object is not iterable"))", "[1, 2, 3]"},
    });
}

TEST(ListMethods, MissingArgumentNamesTheMethod) {
    for (const char* name : {"append", "appendleft", "insert", "extend", "remove", "discard", "add", "update",
                             "index", "count"}) {
        check_call(list({I(1)}), name, {}, "Type(\"" + std::string(name) + "() missing an argument\")", "[1]");
    }
}

TEST(ListMethods, NamesOutsideTheTable) {
    // sort is the builtin's, not a method; names are matched exactly.
    for (const char* name : {"sort", "Append", "append ", "", "pop_", "popright", "keys", "union"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(list({I(1)}), name, {I(1)}), "Unsupported(\"method ." + std::string(name) + "\")");
    }
}

TEST(ListMethods, ArgumentThatIsTheReceiver) {
    const RuntimeValue doubled = list({I(1), I(2)});
    EXPECT_EQ(call(doubled, "extend", {doubled}), "None");
    EXPECT_EQ(value_repr(doubled), "[1, 2, 1, 2]");

    const RuntimeValue self_holding = list({I(1), I(2)});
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

    const RuntimeValue unchanged = list({I(1), I(2)});
    EXPECT_EQ(call(unchanged, "update", {unchanged}), "None");
    EXPECT_EQ(value_repr(unchanged), "[1, 2]");

    // A NaN equals nothing, yet updating a list from itself adds nothing.
    const RuntimeValue with_nan = list({F(std::nan("")), I(1)});
    EXPECT_EQ(call(with_nan, "update", {with_nan}), "None");
    EXPECT_EQ(value_repr(with_nan), "[nan, 1]");
    // From another list the NaN is new (it equals no element).
    EXPECT_EQ(call(with_nan, "update", {list({F(std::nan(""))})}), "None");
    EXPECT_EQ(value_repr(with_nan), "[nan, 1, nan]");
}

TEST(ListMethods, ChangesAreSeenThroughEverySharingValue) {
    const RuntimeValue original = list({I(1)});
    const RuntimeValue alias = original;
    EXPECT_EQ(call(alias, "append", {I(2)}), "None");
    EXPECT_EQ(value_repr(original), "[1, 2]");

    // copy makes a new list that shares its elements.
    const RuntimeValue inner = list({});
    const RuntimeValue outer = list({inner});
    const Result<RuntimeValue> copied = call_method(outer, "copy", {});
    ASSERT_TRUE(copied.has_value());
    EXPECT_NE(copied->payload(), outer.payload());
    EXPECT_EQ(call(*copied, "append", {I(7)}), "None");
    EXPECT_EQ(value_repr(outer), "[[]]");
    EXPECT_EQ(call(inner, "append", {I(5)}), "None");
    EXPECT_EQ(value_repr(*copied), "[[5], 7]");

    // What a method keeps is the argument's payload, not a copy of it.
    const RuntimeValue element = list({});
    const RuntimeValue holder = list({});
    EXPECT_EQ(call(holder, "append", {element}), "None");
    EXPECT_EQ(call(element, "append", {S("x")}), "None");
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
        {{I(1), I(2)}, "count", {F(1.0)}, "1"},
        {{I(1), B(true), F(1.0), S("1")}, "count", {I(1)}, "3"},
        {{}, "count", {I(1)}, "0"},
        {{I(1), I(2), I(2)}, "index", {I(2)}, "1"},
        {{S("a"), list({I(1)})}, "index", {list({I(1)})}, "1"},
        {{I(1), I(2)}, "index", {tuple({I(3)})}, R"(Value("(3,) is not in list"))"},
        {{I(1), I(2)}, "index", {}, R"(Type("index() missing an argument"))"},
        {{I(1), I(2)}, "count", {}, R"(Type("count() missing an argument"))"},
        {{I(1), I(2)}, "append", {I(3)}, R"(Unsupported("method .append"))"},
        {{I(1), I(2)}, "pop", {}, R"(Unsupported("method .pop"))"},
        {{I(1), I(2)}, "Index", {I(1)}, R"(Unsupported("method .Index"))"},
    };
    for (const Case& c : cases) {
        const RuntimeValue receiver = tuple(c.items);
        SCOPED_TRACE(value_repr(receiver) + "." + c.name);
        EXPECT_EQ(call(receiver, c.name, c.args), c.result);
    }
}

// The element limit shared by +=, extend and slice assignment.
TEST(ListLengthLimit, AllowsUpToSixteenMebiElements) {
    const struct {
        std::uint64_t length;
        bool allowed;
    } cases[] = {
        {0, true},
        {std::uint64_t{1} << 24, true},
        {(std::uint64_t{1} << 24) + 1, false},
        {std::numeric_limits<std::uint64_t>::max(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Status status = check_list_length(c.length);
        EXPECT_EQ(status.has_value(), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(status.error(), (RuntimeError{ErrorKind::Unsupported, "a list beyond 16777216 elements"}));
        }
    }
}

// Needs some 200 MB and tens of seconds under the sanitizers, too much for
// every run; the shared check above is what each operation calls. Run it by
// hand with --gtest_also_run_disabled_tests.
TEST(ListLengthLimit, DISABLED_GrowingInPlacePastTheLimitFailsAsAValue) {
    // Half the limit plus one: doubling it in place would pass the limit by
    // two. (Some 200 MB: one large list and the snapshots of it.)
    const std::size_t half_plus_one = (std::size_t{1} << 23) + 1;
    const RuntimeValue l = list(Args(half_plus_one, I(7)));
    const std::string too_many = R"(Unsupported("a list beyond 16777216 elements"))";
    const auto status_text = [](const Status& s) { return s ? std::string("ok") : format_runtime_error(s.error()); };

    EXPECT_EQ(call(l, "extend", {l}), too_many);
    EXPECT_EQ(outcome(value_iadd(l, l)), too_many);
    EXPECT_EQ(status_text(value_setslice(l, 0, 1, l)), too_many);
    EXPECT_EQ(status_text(value_setslice_stepped(l, 0, 1, std::nullopt, l)), too_many);
    EXPECT_EQ(status_text(value_setslice_stepped(l, std::nullopt, std::nullopt, 1, l)), "ok");
    // A failure leaves the list as it was, with its borrow given back.
    EXPECT_EQ(l.list_cell().items.size(), half_plus_one);
    EXPECT_EQ(borrow_state(l), 0);
    // The elements replaced count: l[:] = l keeps the length and succeeds.
    EXPECT_EQ(status_text(value_setslice(l, 0, kMaxInt, l)), "ok");
    EXPECT_EQ(l.list_cell().items.size(), half_plus_one);
}

}  // namespace

}  // namespace list_tuple_methods_test
