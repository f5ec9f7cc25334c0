// call_method's choice of handler by the receiver's kind, the texts for a
// name a kind does not offer, the missing-argument text, and the str method
// translate. Expected values are CPython 3.11's where Python has the method;
// the failure texts are this runtime's own.
#include "support/method_calls.hpp"
#include "support/regex_patterns.hpp"

#include <zv/pympf/mpf.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/sym/expr.hpp>
#include <zv/sym/operators.hpp>

#include <gtest/gtest.h>

#include <string>

namespace method_dispatch_test {

using namespace zv;
using namespace zv_test;

namespace {

// Wraps a regex compiled from text as a Pattern receiver.
RuntimeValue pattern(const char* text) { return pattern_value(compiled(text)); }

// A callable receiver that ignores its arguments and returns None, used only to see which error
// text a method name on a function gets.
RuntimeValue function() {
    return function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return none_value(); });
}

// An mpf made from the int 3; it, the Expr and the Poly below matter only for their kind.
RuntimeValue mpf() { return *mpf_from_value(I(3)); }
RuntimeValue expression() { return expr_value(Ref<Expr>::make()); }
RuntimeValue polynomial() { return poly_value(Ref<Poly>::make()); }

// Searching a+ in baab matches aa at offsets 1 to 3, which the group and span rows rely on. EXPECT
// is used rather than ASSERT because the helper returns a value; on failure it returns None, so
// the row using it fails on its text.
RuntimeValue match_of_search() {
    const Result<RuntimeValue> found = call_method(pattern("a+"), "search", {S("baab")});
    EXPECT_TRUE(found.has_value() && found->is(ValueKind::Match));
    return found ? *found : none_value();
}

// Each receiver reaches the handler for its kind, and the result is compared as repr text.
// bit_length of -8 counts the bits of 8, giving 4; -9223372036854775809 is -(2^63 + 1), whose
// magnitude needs 64 bits.
TEST(MethodDispatch, EachKindReachesItsTable) {
    struct Case {
        RuntimeValue receiver;
        std::string name;
        Args args;
        std::string result;
    };
    const std::vector<Case> cases = {
        {B(true), "bit_length", {}, "1"},
        {I(-8), "bit_length", {}, "4"},
        {big("-9223372036854775809"), "bit_length", {}, "64"},
        {F(2.0), "is_integer", {}, "True"},
        {complex_value(1, 2), "conjugate", {}, "(1-2j)"},
        {fraction_value(rational_from_ints(4, 2)), "is_integer", {}, "True"},
        {S("abc"), "upper", {}, "'ABC'"},
        {S("a,b"), "split", {S(",")}, "['a', 'b']"},
        {list({I(1)}), "count", {I(1)}, "1"},
        {tuple({I(1), I(1)}), "count", {I(1)}, "2"},
        {dict({{I(1), I(2)}}), "items", {}, "[(1, 2)]"},
        {set({I(1)}), "union", {list({I(2)})}, "{1, 2}"},
        {pattern("a+"), "findall", {S("baab a")}, "['aa', 'a']"},
        {match_of_search(), "group", {}, "'aa'"},
        {match_of_search(), "span", {}, "(1, 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(value_repr(c.receiver) + "." + c.name);
        EXPECT_EQ(call(c.receiver, c.name, c.args), c.result);
    }
}

// A name that a kind lacks gives an Unsupported error whose text depends on the kind. Numbers,
// list, tuple, dict, None, functions and mpf share method .name; sets add set, str, patterns and
// matches have their own prefixes, and expressions and polynomials their own wording. Lookup is
// case-sensitive, so Translate is unknown on str.
TEST(MethodDispatch, NameOutsideTheKindsTables) {
    struct Case {
        RuntimeValue receiver;
        std::string name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {I(5), "foo", "method .foo"},
        {B(false), "append", "method .append"},
        {F(1.0), "upper", "method .upper"},
        {list({}), "sort", "method .sort"},
        {tuple({}), "append", "method .append"},
        {dict({}), "add", "method .add"},
        {set({}), "foo", "method set.foo"},
        {set({}), "get", "method set.get"},
        {S("abc"), "foo", "str.foo"},
        {S("abc"), "Translate", "str.Translate"},
        {pattern("a"), "finditer", "re.finditer"},
        {match_of_search(), "foo", "Match.foo"},
        {expression(), "simplify", "expression method .simplify"},
        {polynomial(), "subs", "polynomial method .subs"},
        {none_value(), "foo", "method .foo"},
        {function(), "__call__", "method .__call__"},
        {mpf(), "is_integer", "method .is_integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.receiver)) + "." + c.name);
        EXPECT_EQ(call(c.receiver, c.name, {}), format_runtime_error({ErrorKind::Unsupported, c.text}));
    }
}

// Too few arguments give a Type error naming the method as called; insert and setdefault fail with
// one argument as well as with none.
TEST(MethodDispatch, MissingArgumentNamesTheMethod) {
    struct Case {
        RuntimeValue receiver;
        std::string name;
        Args args;
    };
    const std::vector<Case> cases = {
        {list({}), "append", {}},
        {list({}), "insert", {I(0)}},
        {tuple({}), "index", {}},
        {dict({}), "get", {}},
        {dict({}), "setdefault", {I(1)}},
        {set({}), "issubset", {}},
        {S("abc"), "translate", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.receiver)) + "." + c.name);
        EXPECT_EQ(call(c.receiver, c.name, c.args),
                  format_runtime_error({ErrorKind::Type, c.name + "() missing an argument"}));
    }
}

// extend copies source's elements into target, and append then adds source itself as one element,
// giving [1, 2, [1, 2]]. Afterwards source keeps its contents and args still holds the same
// payload.
TEST(MethodDispatch, ArgumentsAreNeitherChangedNorConsumed) {
    const RuntimeValue target = list({});
    const RuntimeValue source = list({I(1), I(2)});
    const Args args{source};
    EXPECT_EQ(call(target, "extend", args), "None");
    EXPECT_EQ(call(target, "append", args), "None");
    EXPECT_EQ(value_repr(source), "[1, 2]");
    EXPECT_TRUE(args[0].is(ValueKind::List));
    EXPECT_EQ(args[0].payload(), source.payload());
    EXPECT_EQ(value_repr(target), "[1, 2, [1, 2]]");
}

// A kind's table function called with a receiver of another kind still runs the receiver's own
// method: number_method on a list appends, and list_method on an int gives bit_length. The last
// check shows that the append really changed l.
TEST(MethodDispatch, TableCalledWithAnotherKindHandsOver) {
    const RuntimeValue l = list({I(1)});
    const Args one{I(2)};
    EXPECT_EQ(outcome(number_method(l, "append", one)), "None");
    EXPECT_EQ(outcome(set_method(l, "count", one)), "1");
    EXPECT_EQ(outcome(dict_method(tuple({I(2)}), "index", one)), "0");
    // The call lands in set.union, whose argument 2 cannot be iterated.
    EXPECT_EQ(outcome(tuple_method(set({I(1)}), "union", one)), R"(Type("object is not iterable"))");
    EXPECT_EQ(outcome(list_method(I(-8), "bit_length", {})), "4");
    EXPECT_EQ(value_repr(l), "[1, 2]");
}

// Keys are code points, with a as 97 and c as 99. None deletes the character, a str replaces it,
// and an int becomes a character that must be valid. So 1114112 (one past the last code point), -1
// and the surrogate 0xD800 fail. Bool and float values are refused, and so is a table that is not
// a dict.
TEST(StrTranslate, TableEntries) {
    struct Case {
        RuntimeValue table;
        std::string result;
    };
    const std::vector<Case> cases = {
        {dict({{I(97), none_value()}}), "'bc'"},
        {dict({{I(97), S("xy")}}), "'xybc'"},
        {dict({{I(97), I(98)}}), "'bbc'"},
        {dict({{I(97), S("")}, {I(99), I(0x263A)}}), "'b\u263a'"},
        {dict({{F(98.0), S("B")}}), "'aBc'"},  // any key equal to the code point matches
        {dict({{S("a"), S("x")}}), "'abc'"},   // a text key never equals a code point
        {dict({}), "'abc'"},
        {dict({{I(97), I(1114112)}}), R"(Value("chr() arg not in range"))"},
        {dict({{I(97), I(-1)}}), R"(Value("chr() arg not in range"))"},
        {dict({{I(97), I(0xD800)}}), R"(Value("chr() arg not in range"))"},
        {dict({{I(97), B(true)}}), R"(Type("character mapping must return integer, None or str"))"},
        {dict({{I(97), F(98.0)}}), R"(Type("character mapping must return integer, None or str"))"},
        {dict({{I(100), B(true)}}), "'abc'"},  // an entry no character reaches is never read
        {list({I(1)}), R"(Type("unsupported operand for translate"))"},
        {none_value(), R"(Type("unsupported operand for translate"))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(value_repr(c.table));
        EXPECT_EQ(call(S("abc"), "translate", {c.table}), c.result);
    }
}

}  // namespace

}  // namespace method_dispatch_test
