/*
 * These tests check the repr and str texts of runtime values. Covered are integers past the
 * 4300-digit limit, which fall back to a bit-count placeholder, and string quoting and escaping.
 * Complex numbers, each value kind, self-containing and deeply nested containers, mpf rounding to
 * double, and regex pattern and match reprs are covered too. Each test builds values with the
 * shared builders and compares exact text. Tests that create reference cycles clear the items at
 * the end.
 */
#include <zv/py/size_limits.hpp>
#include "support/repeated_text.hpp"
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace text_forms_test {

using namespace zv;
using zv_test::kNaN;
using zv_test::mpf_from_decimal;
using zv_test::power;
using zv_test::repeated;

namespace {

// The error text, with ErrorKind::Value, that int_text_limited returns for an integer of more than
// 4300 digits.
const std::string kLimitMessage =
    "Exceeds the limit (4300 digits) for integer string conversion; "
    "use sys.set_int_max_str_digits() to increase the limit";

}  // namespace

// 10^4300 − 1 is 4300 nines, the largest allowed magnitude. 10^4300 has one more digit and is
// refused. Since 10^4300 lies between 2^14284 and 2^14285, it needs 14285 bits. 2^14288 needs
// 14289.
TEST(TextForms, IntegersAndTheDigitLimit) {
    EXPECT_EQ(int_to_text(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(int_to_text(0), "0");

    const BigInteger just_under = power(10, 4300) - 1;  // 4300 digits, 14285 bits
    EXPECT_EQ(int_text_limited(just_under)->size(), 4300u);
    EXPECT_EQ(int_text_limited(-just_under)->size(), 4301u);  // the sign is not counted

    const BigInteger ten_4300 = power(10, 4300);  // 4301 digits, 14285 bits
    ASSERT_FALSE(int_text_limited(ten_4300).has_value());
    EXPECT_EQ(int_text_limited(ten_4300).error(), (RuntimeError{ErrorKind::Value, kLimitMessage}));
    // repr and str do not fail on an oversized integer. They print its bit length instead of its
    // digits.
    EXPECT_EQ(value_repr(int_value_from_bigint(ten_4300)), "<int of 14285 bits>");
    EXPECT_EQ(value_str(int_value_from_bigint(ten_4300)), "<int of 14285 bits>");

    const BigInteger two_14288 = power(2, 14288);
    EXPECT_FALSE(int_text_limited(two_14288).has_value());
    EXPECT_EQ(value_repr(int_value_from_bigint(two_14288)), "<int of 14289 bits>");

    EXPECT_EQ(value_repr(int_value_from_bigint(power(2, 64))), "18446744073709551616");
}

TEST(TextForms, StringRepr) {
    // A string is quoted with single quotes unless it contains ' and no ", in which case double
    // quotes are used. With both present, single quotes are kept and ' is escaped. Tab, newline,
    // carriage return and backslash get letter escapes, other ASCII controls and 0x7f get \xNN,
    // and non-ASCII characters are kept as they are.
    struct Case {
        std::string text;
        std::string repr;
    };
    const Case cases[] = {
        {"abc", "'abc'"},
        {"it's", "\"it's\""},
        {"a'b\"c", "'a\\'b\"c'"},
        {"say \"x\"", "'say \"x\"'"},
        {"\t\n\r\\", "'\\t\\n\\r\\\\'"},
        {std::string("\0\x1b\x7f", 3), "'\\x00\\x1b\\x7f'"},
        {"\xc3\xa9\xc2\xa0\xc2\x85\xe2\x80\xa8", "'\xc3\xa9\xc2\xa0\xc2\x85\xe2\x80\xa8'"},  // never escaped
        {"", "''"},
    };
    for (const auto& c : cases) EXPECT_EQ(str_repr(c.text), c.repr);
}

TEST(TextForms, ComplexNumbers) {
    // A positive-zero real part is omitted, giving "1j", while a negative zero is kept, as in
    // "(-0+1j)". Parentheses appear only with a shown real part. Components print like floats,
    // including nan, inf and the e+16 exponent form.
    struct Case {
        double re, im;
        std::string text;
    };
    const Case cases[] = {
        {1, 2, "(1+2j)"},
        {0.0, 1, "1j"},
        {-0.0, 1, "(-0+1j)"},
        {0.0, -0.0, "-0j"},
        {1, kNaN, "(1+nanj)"},
        {1e16, 1, "(1e+16+1j)"},
        {1, -HUGE_VAL, "(1-infj)"},
        {1.5, -2.5, "(1.5-2.5j)"},
        {0.0, kNaN, "nanj"},
        {kNaN, 0.0, "(nan+0j)"},
    };
    for (const auto& c : cases) EXPECT_EQ(value_repr(complex_value(c.re, c.im)), c.text);
}

TEST(TextForms, ReprAndStrByKind) {
    struct Case {
        RuntimeValue value;
        std::string repr;
        std::string str;
    };
    // repr and str differ here only for Fraction and str. Containers show their items' repr in str
    // too: ['x', 2.0]. A set prints in insertion order, {3, 1}.
    const Case cases[] = {
        {none_value(), "None", "None"},
        {bool_value(true), "True", "True"},
        {float_value(0.1), "0.1", "0.1"},
        {float_value(1e16), "1e+16", "1e+16"},
        {fraction_value(rational_from_ints(1, 2)), "Fraction(1, 2)", "1/2"},
        {fraction_value(rational_from_ints(3, 1)), "Fraction(3, 1)", "3"},
        {fraction_value(rational_from_ints(-1, 2)), "Fraction(-1, 2)", "-1/2"},
        {str_value("a"), "'a'", "a"},
        {tuple_value({int_value(1)}), "(1,)", "(1,)"},
        {tuple_value({}), "()", "()"},
        {tuple_value({int_value(1), str_value("x")}), "(1, 'x')", "(1, 'x')"},
        {set_value({}), "set()", "set()"},
        {set_value({int_value(3), int_value(1)}), "{3, 1}", "{3, 1}"},
        {dict_value({}), "{}", "{}"},
        {dict_value({{int_value(1), str_value("a")}}), "{1: 'a'}", "{1: 'a'}"},
        {list_value({str_value("x"), float_value(2.0)}), "['x', 2.0]", "['x', 2.0]"},
        {list_value({}), "[]", "[]"},
        {function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return none_value(); }),
         "<function>", "<function>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value_repr(c.value), c.repr);
        EXPECT_EQ(value_str(c.value), c.str);
    }
}

TEST(TextForms, ContainerThatHoldsItselfPrintsAnEllipsis) {
    RuntimeValue l = list_value({int_value(1)});
    // The expected "[1, [...]]" shows the pushed element refers back to the same list.
    l.list_cell().items.push_back(l);
    EXPECT_EQ(value_repr(l), "[1, [...]]");

    RuntimeValue d = dict_value({});
    d.dict_cell().items.emplace_back(str_value("me"), d);
    EXPECT_EQ(value_repr(d), "{'me': {...}}");

    // Through a tuple, as Python prints it.
    RuntimeValue inner = list_value({});
    const RuntimeValue t = tuple_value({inner});
    inner.list_cell().items.push_back(t);
    // The list reached again inside the tuple is still recognised as open.
    EXPECT_EQ(value_repr(inner), "[([...],)]");

    // The same list twice, not nested, prints in full both times.
    const RuntimeValue shared = list_value({int_value(7)});
    // Only containers open on the current path become ellipses. A list met twice side by side
    // prints in full each time.
    EXPECT_EQ(value_repr(list_value({shared, shared})), "[[7], [7]]");

    // Break the cycles so the payloads are released.
    l.list_cell().items.clear();
    d.dict_cell().items.clear();
    inner.list_cell().items.clear();
}

TEST(TextForms, DeepNestingPrintsAnEllipsisPastOneThousandContainers) {
    const auto wrap_list = [](RuntimeValue v) { return list_value({std::move(v)}); };
    const auto wrap_tuple = [](RuntimeValue v) { return tuple_value({std::move(v)}); };
    const auto wrap_dict = [](RuntimeValue v) { return dict_value({{int_value(1), std::move(v)}}); };
    // Captureless lambdas convert to these function pointers. The tuple closes with ",)" because
    // each wrapper holds one element.
    const struct {
        const char* label;
        RuntimeValue (*wrap)(RuntimeValue);
        std::string open;
        std::string close;
    } kinds[] = {
        {"list", wrap_list, "[", "]"},
        {"tuple", wrap_tuple, "(", ",)"},
        {"dict", wrap_dict, "{1: ", "}"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.label);
        RuntimeValue v = int_value(0);
        for (int i = 0; i < 1000; ++i) v = kind.wrap(std::move(v));
        // Exactly at the limit everything prints.
        EXPECT_EQ(value_repr(v), repeated(kind.open, 1000) + "0" + repeated(kind.close, 1000));
        const std::string cut = repeated(kind.open, 1000) + "..." + repeated(kind.close, 1000);
        // At 1001 levels the outer 1000 wrappers still print, and the innermost content becomes
        // "...".
        v = kind.wrap(std::move(v));
        EXPECT_EQ(value_repr(v), cut);
        // Far deeper it is the same text, and the stack is not exhausted.
        for (int i = 1001; i < 20000; ++i) v = kind.wrap(std::move(v));
        EXPECT_EQ(value_repr(v), cut);
        EXPECT_EQ(value_str(v), cut);
    }
}

TEST(TextForms, ContainersOpenOnALongPathAreRecognised) {
    // A chain of 999 lists whose innermost holds the outermost and a middle
    // one: both print as [...], deep down the path.
    std::vector<RuntimeValue> chain{list_value({})};
    for (int i = 1; i < 999; ++i) {
        chain.push_back(list_value({}));
        chain[i - 1].list_cell().items.push_back(chain[i]);
    }
    // The first and middle lists are both open when reached, so each prints as [...]. The 5 prints
    // as a normal item.
    chain.back().list_cell().items = {chain.front(), chain[500], int_value(5)};
    EXPECT_EQ(value_repr(chain.front()), repeated("[", 999) + "[...], [...], 5" + repeated("]", 999));

    // Many containers open and closed in turn, each holding the outer list.
    RuntimeValue outer = list_value({});
    // Each of the 3000 sublists is opened and closed in turn and holds the outer list. Every one
    // must show [...] for it, so a closed sibling must not stay marked as open.
    for (int i = 0; i < 3000; ++i) outer.list_cell().items.push_back(list_value({outer, int_value(i)}));
    std::string expected = "[";
    for (int i = 0; i < 3000; ++i) expected += (i ? ", [[...], " : "[[...], ") + std::to_string(i) + "]";
    expected += "]";
    EXPECT_EQ(value_repr(outer), expected);

    // Clears every list in the chain and the outer list, breaking the cycles built above.
    for (const RuntimeValue& l : chain) l.list_cell().items.clear();
    outer.list_cell().items.clear();
}

TEST(TextForms, MpfPrintsItsNearestDouble) {
    // The repr shows the nearest double's shortest text. 0.1 at 300 bits rounds to the double 0.1,
    // but at 20 bits it rounds to a different double. Negative zero prints as 0.0, values past the
    // double range as ±inf, and nan as nan.
    EXPECT_EQ(value_repr(mpf_from_decimal("0.1", 300)), "mpf('0.1')");
    EXPECT_EQ(value_repr(mpf_from_decimal("0.1", 20)), "mpf('0.10000002384185791')");
    EXPECT_EQ(value_repr(mpf_from_decimal("-0", 53)), "mpf('0.0')");
    EXPECT_EQ(value_repr(mpf_from_decimal("1e400", 100)), "mpf('inf')");
    EXPECT_EQ(value_repr(mpf_from_decimal("-1e400", 100)), "mpf('-inf')");
    EXPECT_EQ(value_repr(mpf_from_decimal("nan", 100)), "mpf('nan')");
}

TEST(TextForms, MpfToDoubleRounding) {
    // Rounding is to nearest, ties to even. 2^53+1 lies halfway between 2^53 and 2^53+2 and goes
    // to 2^53. 2^53+3 goes up to 2^53+4. A fraction above a tie rounds up. 5e-324 is the smallest
    // subnormal, and 1e-400 underflows to 0.
    struct Case {
        const char* decimal;
        mpfr_prec_t precision;
        double expected;
    };
    const Case cases[] = {
        {"1", 53, 1.0},
        {"0.1", 200, 0.1},
        {"2.5", 2, 2.0},  // 2.5 at two bits is 2 or 3: ties to even gives 2
        {"9007199254740993", 64, 9007199254740992.0},  // 2^53 + 1, a tie: to even
        {"9007199254740995", 64, 9007199254740996.0},  // 2^53 + 3, a tie: to even (up)
        {"9007199254740993.0000001", 200, 9007199254740994.0},  // sticky bit breaks the tie
        {"1.7976931348623157e308", 200, 1.7976931348623157e308},
        {"4.9406564584124654e-324", 200, 5e-324},
        {"1e-400", 200, 0.0},
    };
    for (const auto& c : cases) {
        MpFloat x(c.precision);
        // mpfr_set_str rounds the decimal to x's precision. At 64 bits 2^53+1 and 2^53+3 are
        // exact, so their tie is met only in mpf_to_double.
        mpfr_set_str(x.value, c.decimal, 10, MPFR_RNDN);
        EXPECT_EQ(mpf_to_double(x), c.expected) << c.decimal;
    }
}

TEST(TextForms, PatternsAndMatches) {
    // The pattern repr switches to double quotes because the pattern contains ', as string repr
    // does, and it keeps é unescaped.
    const auto pattern = compile_pattern("\xc3\xa9|it's");
    ASSERT_TRUE(pattern.has_value());
    EXPECT_EQ(value_repr(pattern_value(*pattern)), "re.compile(\"\xc3\xa9|it's\")");
    // The span counts characters, not bytes.
    const auto found = pattern_match(**pattern, MatchMode::Search, str_value("a\xc3\xa9" "b"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(value_repr(*found), "<re.Match object; span=(1, 2), match='\xc3\xa9'>");
}

// Writes a quarter of a gigabyte: too slow for every run. Run it by hand with
// --gtest_also_run_disabled_tests.
TEST(TextForms, DISABLED_ReprOfSharedSublistsStaysBounded) {
    // Forty levels of [x, x] would print 2^40 copies of the innermost text;
    // the repr stops growing once it is as long as a text may be.
    RuntimeValue v = str_value(std::string(1 << 20, 'a'));
    // Each level is the list [v, v], with a 2^20-byte string at the bottom.
    for (int level = 0; level < 40; ++level) v = list_value({v, v});
    const std::string text = value_repr(v);
    // The text must pass kTextByteLimit but by less than 2^21 bytes, and it must end in "...]",
    // where printing stopped.
    EXPECT_LE(text.size(), kTextByteLimit + (std::uint64_t{1} << 21));
    EXPECT_GT(text.size(), kTextByteLimit);
    EXPECT_EQ(text.substr(text.size() - 4), "...]");
}

}  // namespace text_forms_test
