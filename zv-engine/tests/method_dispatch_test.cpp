// call_method's choice of handler by the receiver's kind, the texts for a
// name a kind does not offer, the missing-argument text, and the str method
// translate. Expected values are CPython 3.11's where Python has the method;
// the failure texts are this runtime's own.
#include "method_test_support.hpp"

#include <zv/pympf/mpf.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/sym/expr.hpp>
#include <zv/sym/services.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace zv;
using namespace method_test;

namespace {

// Compiles the text into a Pattern receiver. A failed compile is recorded as a non-fatal test
// failure through EXPECT_TRUE, so the test keeps running.
RuntimeValue pattern(const char* text) {
    const Result<Ref<CompiledPattern>> compiled = compile_pattern(text);
    EXPECT_TRUE(compiled.has_value());
    return pattern_value(*compiled);
}

// A Function value whose body ignores its arguments and returns None. It serves as a receiver that
// offers no methods, not even __call__.
RuntimeValue function() {
    return function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return none_value(); });
}

// An mpf made from the int 3, used as a receiver whose method lookups all fail.
RuntimeValue mpf() { return *mpf_from_value(i(3)); }
// Default-made Expr and Poly nodes, enough to reach the expression and polynomial failure texts.
RuntimeValue expression() { return expr_value(Ref<Expr>::make()); }
RuntimeValue polynomial() { return poly_value(Ref<Poly>::make()); }

// Searching "baab" for "a+" finds the leftmost run "aa" at indices 1 to 3, which group() and
// span() in the first table expect. If no Match comes back, None is returned so the row still runs
// and fails at its comparison.
RuntimeValue match_of_search() {
    const Result<RuntimeValue> found = call_method(pattern("a+"), "search", {s("baab")});
    EXPECT_TRUE(found.has_value() && found->is(ValueKind::Match));
    return found ? *found : none_value();
}

// Every row goes through call_method and compares the repr. For example, -8 is 0b1000 in
// magnitude, so bit_length is 4, and -(2^63)-1 needs 64 bits, which takes the bigint path because
// it lies outside int64.
TEST(MethodDispatch, EachKindReachesItsTable) {
    struct Case {
        RuntimeValue receiver;
        std::string name;
        Args args;
        std::string result;
    };
    const std::vector<Case> cases = {
        {b(true), "bit_length", {}, "1"},
        {i(-8), "bit_length", {}, "4"},
        {big("-9223372036854775809"), "bit_length", {}, "64"},
        {f(2.0), "is_integer", {}, "True"},
        {complex_value(1, 2), "conjugate", {}, "(1-2j)"},
        {fraction_value(rational_from_ints(4, 2)), "is_integer", {}, "True"},
        {s("abc"), "upper", {}, "'ABC'"},
        {s("a,b"), "split", {s(",")}, "['a', 'b']"},
        {list({i(1)}), "count", {i(1)}, "1"},
        {tuple({i(1), i(1)}), "count", {i(1)}, "2"},
        {dict({{i(1), i(2)}}), "items", {}, "[(1, 2)]"},
        {set({i(1)}), "union", {list({i(2)})}, "{1, 2}"},
        {pattern("a+"), "findall", {s("baab a")}, "['aa', 'a']"},
        {match_of_search(), "group", {}, "'aa'"},
        {match_of_search(), "span", {}, "(1, 3)"},
    };
    for (const Case& c : cases) {
        // Rows share one loop, so the trace labels a failure with the receiver's repr and the
        // method name.
        SCOPED_TRACE(value_repr(c.receiver) + "." + c.name);
        EXPECT_EQ(call(c.receiver, c.name, c.args), c.result);
    }
}

// An unknown name fails with ErrorKind::Unsupported. Numbers, bool, list, tuple, dict, None,
// functions and mpf give a bare "method .name", while set, str, pattern, Match, expression and
// polynomial add their own prefix. "Translate" shows the lookup is case-sensitive.
TEST(MethodDispatch, NameOutsideTheKindsTables) {
    struct Case {
        RuntimeValue receiver;
        std::string name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {i(5), "foo", "method .foo"},
        {b(false), "append", "method .append"},
        {f(1.0), "upper", "method .upper"},
        {list({}), "sort", "method .sort"},
        {tuple({}), "append", "method .append"},
        {dict({}), "add", "method .add"},
        {set({}), "foo", "method set.foo"},
        {set({}), "get", "method set.get"},
        {s("abc"), "foo", "str.foo"},
        {s("abc"), "Translate", "str.Translate"},
        {pattern("a"), "finditer", "re.finditer"},
        {match_of_search(), "foo", "Match.foo"},
        {expression(), "diff", "expression method .diff"},
        {polynomial(), "degree", "polynomial method .degree"},
        {none(), "foo", "method .foo"},
        {function(), "__call__", "method .__call__"},
        {mpf(), "is_integer", "method .is_integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.receiver)) + "." + c.name);
        EXPECT_EQ(call(c.receiver, c.name, {}), format_runtime_error({ErrorKind::Unsupported, c.text}));
    }
}

// Too few arguments give a Type error that names only the method, with no kind prefix. For
// example, insert given just the index 0 reports "insert() missing an argument".
TEST(MethodDispatch, MissingArgumentNamesTheMethod) {
    struct Case {
        RuntimeValue receiver;
        std::string name;
        Args args;
    };
    const std::vector<Case> cases = {
        {list({}), "append", {}},
        {list({}), "insert", {i(0)}},
        {tuple({}), "index", {}},
        {dict({}), "get", {}},
        {dict({}), "setdefault", {i(1)}},
        {set({}), "issubset", {}},
        {s("abc"), "translate", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.receiver)) + "." + c.name);
        EXPECT_EQ(call(c.receiver, c.name, c.args),
                  format_runtime_error({ErrorKind::Type, c.name + "() missing an argument"}));
    }
}

// extend copies the elements of source, while append stores source itself, so target ends as [1,
// 2, [1, 2]]. Source keeps its contents, and args[0] still shares source's payload, so call_method
// neither mutates nor moves from its arguments.
TEST(MethodDispatch, ArgumentsAreNeitherChangedNorConsumed) {
    const RuntimeValue target = list({});
    const RuntimeValue source = list({i(1), i(2)});
    const Args args{source};
    EXPECT_EQ(call(target, "extend", args), "None");
    EXPECT_EQ(call(target, "append", args), "None");
    EXPECT_EQ(value_repr(source), "[1, 2]");
    EXPECT_TRUE(args[0].is(ValueKind::List));
    EXPECT_EQ(args[0].payload(), source.payload());
    EXPECT_EQ(value_repr(target), "[1, 2, [1, 2]]");
}

// A table function called directly with a receiver of another kind still runs the receiver's own
// method: number_method on a list appends, and list_method on an int gives bit_length. The set
// passed to tuple_method reaches set.union, which fails because the int 2 is not iterable.
TEST(MethodDispatch, TableCalledWithAnotherKindHandsOver) {
    const RuntimeValue l = list({i(1)});
    const Args one{i(2)};
    EXPECT_EQ(outcome(number_method(l, "append", one)), "None");
    EXPECT_EQ(outcome(set_method(l, "count", one)), "1");
    EXPECT_EQ(outcome(dict_method(tuple({i(2)}), "index", one)), "0");
    EXPECT_EQ(outcome(tuple_method(set({i(1)}), "union", one)), R"(Type("object is not iterable"))");
    EXPECT_EQ(outcome(list_method(i(-8), "bit_length", {})), "4");
    // The append made through number_method changed l itself.
    EXPECT_EQ(value_repr(l), "[1, 2]");
}

// "abc" is translated through each table, with codes 97, 98 and 99. A value of None drops the
// character, a str replaces it, and an int is taken as a code point. Code points below 0, above
// 0x10FFFF (so 1114112), or equal to the surrogate 0xD800 are rejected. bool and float values are
// type errors.
TEST(StrTranslate, TableEntries) {
    struct Case {
        RuntimeValue table;
        std::string result;
    };
    const std::vector<Case> cases = {
        {dict({{i(97), none()}}), "'bc'"},
        {dict({{i(97), s("xy")}}), "'xybc'"},
        {dict({{i(97), i(98)}}), "'bbc'"},
        {dict({{i(97), s("")}, {i(99), i(0x263A)}}), "'b\u263a'"},
        {dict({{f(98.0), s("B")}}), "'aBc'"},  // any key equal to the code point matches
        {dict({{s("a"), s("x")}}), "'abc'"},   // a text key never equals a code point
        {dict({}), "'abc'"},
        {dict({{i(97), i(1114112)}}), R"(Value("chr() arg not in range"))"},
        {dict({{i(97), i(-1)}}), R"(Value("chr() arg not in range"))"},
        {dict({{i(97), i(0xD800)}}), R"(Value("chr() arg not in range"))"},
        {dict({{i(97), b(true)}}), R"(Type("character mapping must return integer, None or str"))"},
        {dict({{i(97), f(98.0)}}), R"(Type("character mapping must return integer, None or str"))"},
        {dict({{i(100), b(true)}}), "'abc'"},  // an entry no character reaches is never read
        {list({i(1)}), R"(Type("unsupported operand for translate"))"},
        {none(), R"(Type("unsupported operand for translate"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(value_repr(c.table));
        // The receiver is always "abc", so each row differs only by its table.
        EXPECT_EQ(call(s("abc"), "translate", {c.table}), c.result);
    }
}

}  // namespace
