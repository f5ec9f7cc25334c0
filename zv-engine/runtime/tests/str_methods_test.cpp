// Expected values follow CPython 3.11 where str behaves as in Python; where
// this runtime deliberately differs (ASCII-only isdigit, White_Space without
// U+001C..U+001F, title() cutting at spaces only, split at the empty text,
// line feeds only in splitlines, unused count and fill arguments), the
// comment on the case says so.
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/py/str_methods.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace str_methods_test {

using namespace zv;
using namespace zv_test;

namespace {

// 2 to the power 70 cannot fit in 64 bits. Where a start, end or width is expected, it provokes
// kBeyond64. As a translate mapping value, it must fail as out of range.
RuntimeValue big_int() { return int_value_from_bigint(BigInteger(1) << 70); }

// Every text case goes through text_method directly, so names that another dispatcher handles
// first, such as translate, reach it as unknown names.
Result<RuntimeValue> call(const std::string& text, const std::string& name, const Args& args) {
    return text_method(text, name, args);
}

// The trace names the text, the method and only the argument count, e.g. 'abc'.find with 2
// argument(s). Two cases with the same text, method and count print the same label.
std::string label(const std::string& text, const std::string& method, std::size_t arg_count) {
    return "'" + text + "'." + method + " with " + std::to_string(arg_count) + " argument(s)";
}

// Folds errors and non-str results into marker strings so that EXPECT_EQ reports them as a
// mismatch. No expected value takes these forms, so such an outcome always fails the comparison.
std::string expect_text(const Result<RuntimeValue>& result) {
    if (!result) return "<error " + format_runtime_error(result.error()) + ">";
    if (!result->is(ValueKind::Str)) return "<not a str>";
    return result->as_str();
}

// A non-str element is replaced in place rather than dropped, so the list length still takes part
// in the comparison.
std::vector<std::string> expect_texts(const Result<RuntimeValue>& result) {
    if (!result) return {"<error " + format_runtime_error(result.error()) + ">"};
    if (!result->is(ValueKind::List)) return {"<not a list>"};
    std::vector<std::string> out;
    for (const RuntimeValue& item : result->list_cell().items)
        out.push_back(item.is(ValueKind::Str) ? item.as_str() : "<not a str>");
    return out;
}

// One call on a text with its expected str result; args holds exactly what the method receives.
struct TextCase {
    std::string text;
    std::string method;
    Args args;
    std::string expected;
};

// EXPECT_EQ lets every case in the list run even after one fails.
void check_texts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(label(c.text, c.method, c.args.size()));
        EXPECT_EQ(expect_text(call(c.text, c.method, c.args)), c.expected);
    }
}

// Like TextCase, but the call must fail with exactly this kind and message.
struct ErrorCase {
    std::string text;
    std::string method;
    Args args;
    RuntimeError expected;
};

// ASSERT_FALSE returns from this helper when a call succeeds, which skips the remaining cases in
// that list. This keeps error() from being read on a result that holds a value.
void check_errors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(label(c.text, c.method, c.args.size()));
        const Result<RuntimeValue> result = call(c.text, c.method, c.args);
        ASSERT_FALSE(result.has_value()) << "no error";
        EXPECT_EQ(result.error(), c.expected);
    }
}

// Expected errors shared across tests. Comparison covers both kind and message text, so the
// messages must match word for word.
const RuntimeError kMissing{ErrorKind::Type, "missing argument"};
const RuntimeError kNotStr{ErrorKind::Type, "a str is required"};
const RuntimeError kNotInt{ErrorKind::Type, "an integer is required"};
const RuntimeError kBeyond64{ErrorKind::Unsupported, "an integer beyond 64 bits"};
// The message is fixed text, while the size-limit test derives its widths from kTextByteLimit; the
// two must change together.
const RuntimeError kTooLarge{ErrorKind::Unsupported, "a text beyond 268435456 bytes"};

}  // namespace

// Names are matched exactly: case and trailing spaces matter and the empty name is unknown too.
// The error kind is Unsupported with str. followed by the name as given.
TEST(StrMethods, UnknownNamesAreUnsupported) {
    // Python's other str methods are not offered; translate is handled by
    // the method dispatcher before text_method is reached.
    for (const char* name : {"foo", "", "casefold", "isnumeric", "isdecimal", "expandtabs", "rsplit", "translate",
                             "Upper", "upper ", "format", "partition", "swapcase", "removeprefix"}) {
        SCOPED_TRACE(name);
        const Result<RuntimeValue> result = call("abc", name, {});
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), (RuntimeError{ErrorKind::Unsupported, std::string("str.") + name}));
    }
}

// Each method reads only the arguments it uses. Later ones are neither type-checked nor used, so a
// str passed where an int could go is not rejected.
TEST(StrMethods, ArgumentsBeyondThoseReadAreIgnored) {
    check_texts({
        {"abc", "upper", {S("x"), I(1)}, "ABC"},
        // No count is read: every occurrence is replaced (Python: ab.c).
        {"a.b.c", "replace", {S("."), S(""), I(1)}, "abc"},
        {"abc", "zfill", {I(5), S("x")}, "00abc"},
    });
    // No maxsplit is read (Python: ['a', 'b,c']).
    EXPECT_EQ(expect_texts(call("a,b,c", "split", {S(","), I(1)})), (std::vector<std::string>{"a", "b", "c"}));
    // No keep-ends flag is read.
    EXPECT_EQ(expect_texts(call("a\nb\n", "splitlines", {bool_value(true)})), (std::vector<std::string>{"a", "b"}));
}

// Windows are counted in characters, and the results are absolute positions. Empty-substring cases
// trace the bounds. Count of "" in "abc" is 4, one per boundary 0..3. Start 1 leaves 3, start 3
// leaves 1, and start 5 leaves 0, because a start past the length yields no window. Start -100
// clamps to 0, giving 4. For find, start 4 on length 3 gives -1, and start 2 with end 1 gives -1.
// Start 1 with end 1 is an empty window that still matches at 1.
TEST(StrMethods, FindIndexAndCountInWindows) {
    struct Case {
        std::string text;
        std::string method;
        Args args;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {"abcabc", "count", {S("bc")}, 2},
        {"aaaa", "count", {S("aa")}, 2},  // no overlaps
        {"abc", "count", {S("")}, 4},
        {"abc", "count", {S(""), I(1)}, 3},
        {"abc", "count", {S("a"), I(5)}, 0},
        {"abc", "count", {S(""), I(5)}, 0},
        {"abc", "count", {S(""), I(3)}, 1},
        {"abc", "count", {S(""), I(-100)}, 4},
        {"aébéc", "count", {S("é"), I(1), I(3)}, 1},
        {"héllo", "find", {S("l")}, 2},  // characters, not bytes
        {"abc", "find", {S("c"), I(-1)}, 2},
        {"abc", "find", {S("a"), I(1)}, -1},
        {"abc", "find", {S(""), I(3)}, 3},
        {"abc", "find", {S(""), I(4)}, -1},
        {"abc", "find", {S(""), I(10), I(1)}, -1},
        {"abc", "find", {S(""), I(2), I(1)}, -1},
        {"abc", "find", {S(""), I(1), I(1)}, 1},
        {"abc", "find", {S("c"), I(0), I(100)}, 2},
        {"abcabc", "find", {S("c"), I(3)}, 5},
        {"abcabc", "find", {S("c"), none_value(), I(4)}, 2},
        {"abcabc", "find", {S("c"), I(0), I(2)}, -1},
        {"abcabc", "find", {S("c"), I(-100), I(-3)}, 2},
        {"abcabc", "find", {S("c"), I(4), none_value()}, 5},
        {"abc", "find", {S("b"), bool_value(true)}, 1},
        {"aébéc", "find", {S("é"), I(2)}, 3},
        {"aébéc", "find", {S("bé")}, 2},
        {"aébéc", "index", {S("c")}, 4},
        {"aébéc", "index", {S("é"), I(-2)}, 3},
    };
    // ASSERT stops the test at the first failing call or non-int result, because as_int would
    // otherwise read the wrong kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.text, c.method, c.args.size()));
        const Result<RuntimeValue> result = call(c.text, c.method, c.args);
        ASSERT_TRUE(result.has_value()) << format_runtime_error(result.error());
        ASSERT_TRUE(result->is(ValueKind::Int));
        EXPECT_EQ(result->as_int(), c.expected);
    }

    // index fails with Value where find would return -1, including an empty substring past the
    // end. A float bound is refused even when integral, while None stands for the default bound.
    check_errors({
        {"abc", "index", {S("z")}, {ErrorKind::Value, "substring not found"}},
        {"abc", "index", {S(""), I(4)}, {ErrorKind::Value, "substring not found"}},
        {"abc", "find", {}, kMissing},
        {"abc", "count", {}, kMissing},
        {"abc", "find", {I(1)}, kNotStr},
        {"abc", "find", {none_value()}, kNotStr},
        {"abc", "find", {S("a"), float_value(1.0)}, kNotInt},
        {"abc", "count", {S("a"), I(0), S("x")}, kNotInt},
        {"abc", "find", {S("a"), big_int()}, kBeyond64},
        {"abc", "index", {S("a"), I(0), big_int()}, kBeyond64},
    });
}

// text_window reads the bounds from the second and third arguments; the first, the substring, is
// not examined here. Characters 1 to 3 of "aébc" give start 1 and the text "éb", two characters
// spanning three UTF-8 bytes.
TEST(StrMethods, SearchWindowBoundsInCharacters) {
    const std::string text = "aébc";
    const Args args = {S("x"), I(1), I(3)};
    const Result<std::optional<TextWindow>> window = text_window(text, args);
    ASSERT_TRUE(window.has_value() && window->has_value());
    EXPECT_EQ((*window)->start, 1);
    EXPECT_EQ((*window)->text, "éb");

    // A start past the length is a success holding an empty optional, not an error. Callers use
    // this to tell "no window" from a bad argument.
    const Args past_end = {S("x"), I(7)};
    const Result<std::optional<TextWindow>> none = text_window(text, past_end);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
}

// A tuple lists candidates that are tried in order, and the first match returns true; an empty
// tuple is always false. Window cases: endswith "b" over 0..2 checks "ab". endswith "" from -1
// checks "c" and is true. startswith "" from 4 has no window and is false, but from 3 the window
// is empty and true.
TEST(StrMethods, StartsWithAndEndsWith) {
    struct Case {
        std::string text;
        std::string method;
        Args args;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"abc", "startswith", {tuple({S("x"), S("ab")})}, true},
        {"abc", "startswith", {tuple({})}, false},
        {"abc", "startswith", {S("c"), I(2)}, true},
        {"abc", "startswith", {S(""), I(4)}, false},
        {"abc", "startswith", {S(""), I(3)}, true},
        {"abc", "startswith", {S("abcd")}, false},
        // A later candidate that is not a str is never reached.
        {"abc", "startswith", {tuple({S("ab"), I(1)})}, true},
        {"aébc", "startswith", {S("éb"), I(1)}, true},
        {"abc", "endswith", {S("bc")}, true},
        {"abc", "endswith", {S("b"), I(0), I(2)}, true},
        {"abc", "endswith", {tuple({S("x"), S("y")})}, false},
        {"abc", "endswith", {S(""), I(-1)}, true},
        {"aébc", "endswith", {S("é"), I(0), I(2)}, true},
        {"aébc", "endswith", {tuple({S("é"), S("c")}), I(1)}, true},
    };
    // Each case must return a Bool; ASSERT stops before as_bool reads another kind.
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.text, c.method, c.args.size()));
        const Result<RuntimeValue> result = call(c.text, c.method, c.args);
        ASSERT_TRUE(result.has_value()) << format_runtime_error(result.error());
        ASSERT_TRUE(result->is(ValueKind::Bool));
        EXPECT_EQ(result->as_bool(), c.expected);
    }

    // A non-str candidate before any match fails with kNotStr, as does None as the candidate.
    check_errors({
        {"abc", "startswith", {I(1)}, kNotStr},
        {"abc", "startswith", {}, kMissing},
        {"abc", "endswith", {}, kMissing},
        {"abc", "startswith", {tuple({S("x"), I(1)})}, kNotStr},
        {"abc", "startswith", {none_value(), I(0)}, kNotStr},
        // The window is read before the candidate.
        {"abc", "startswith", {I(1), S("x")}, kNotInt},
        {"abc", "endswith", {S("c"), big_int()}, kBeyond64},
    });
}

// Without an argument, split cuts at runs of White_Space, drops leading and trailing runs, and
// turns blank text into an empty list. With a separator, empty fields are kept and empty text
// gives one empty field. Matches are taken left to right without overlap, so "aaa" split at "aa"
// matches once at 0 and gives "" and "a".
TEST(StrMethods, Split) {
    struct Case {
        std::string text;
        Args args;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {" a  b ", {}, {"a", "b"}},
        {"  a  b ", {}, {"a", "b"}},
        {"", {}, {}},
        {"   ", {}, {}},
        {"a\u3000b\u0085c\td", {}, {"a", "b", "c", "d"}},
        {"a\x1c" "b\x1f", {}, {"a\x1c" "b\x1f"}},  // U+001C..U+001F are not white space (Python splits)
        {"a,b,,c", {S(",")}, {"a", "b", "", "c"}},
        {"a,b,", {S(",")}, {"a", "b", ""}},
        {"", {S(",")}, {""}},
        {"a  b", {S(" ")}, {"a", "", "b"}},
        {"a::b::c", {S("::")}, {"a", "b", "c"}},
        {"aaa", {S("aa")}, {"", "a"}},
        {"aébéc", {S("é")}, {"a", "b", "c"}},
        // The empty separator matches at every boundary (Python refuses it).
        {"ab", {S("")}, {"", "a", "b", ""}},
        {"aé", {S("")}, {"", "a", "é", ""}},
        {"", {S("")}, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.text, "split", c.args.size()));
        EXPECT_EQ(expect_texts(call(c.text, "split", c.args)), c.expected);
    }
    // None does not request white-space splitting; like an int, it fails as a non-str.
    check_errors({
        {"a b", "split", {none_value()}, kNotStr},
        {"a b", "split", {I(1)}, kNotStr},
    });
}

// A final line feed ends the last line without adding an empty one, so "a\nb\n" gives two lines. A
// text of only "\n" still gives one empty line. A CR is removed only when it directly precedes the
// LF, so "a\r\r\nb" keeps one CR.
TEST(StrMethods, SplitLinesAtLineFeedsOnly) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\n", {"a", "b"}},
        {"", {}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"\r\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a\rb"}},              // a lone CR does not end a line (Python: ['a', 'b'])
        {"a\r", {"a\r"}},
        {"a\r\r\nb", {"a\r", "b"}},      // only the CR just before the LF goes
        {"a\u2028b\u0085c", {"a\u2028b\u0085c"}},  // Python splits at both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.text, "splitlines", 0));
        EXPECT_EQ(expect_texts(call(c.text, "splitlines", {})), c.expected);
    }
}

// join takes list, tuple, str (its characters), dict (its keys) and set. The same value listed
// twice is joined twice, which the shared_b case checks.
TEST(StrMethods, JoinAndReplace) {
    const RuntimeValue shared_b = S("b");
    check_texts({
        {",", "join", {list_value({S("a"), S("b")})}, "a,b"},
        {"", "join", {S("abc")}, "abc"},
        {", ", "join", {tuple({})}, ""},
        {"-", "join", {tuple({S("x")})}, "x"},
        {"é", "join", {list_value({S("a"), shared_b, shared_b})}, "aébéb"},
        {"-", "join", {dict_value({{S("a"), I(1)}, {S("b"), I(2)}})}, "a-b"},
        {"+", "join", {set_value({S("p"), S("q")})}, "p+q"},

        {"aaa", "replace", {S("a"), S("b")}, "bbb"},
        {"aaaa", "replace", {S("aa"), S("b")}, "bb"},
        {"aaa", "replace", {S("aa"), S("b")}, "ba"},
        {"abc", "replace", {S("x"), S("y")}, "abc"},
        {"éé", "replace", {S("é"), S("e")}, "ee"},
        {"abab", "replace", {S("ab"), S("")}, ""},
        {"ab", "replace", {S(""), S("-")}, "-a-b-"},
        {"", "replace", {S(""), S("-")}, "-"},
        {"aéb", "replace", {S(""), S("|")}, "|a|é|b|"},
    });
    // A missing join argument reports Type with the message "join", unlike the other methods'
    // kMissing. A non-str element anywhere in the iterable fails the whole join.
    check_errors({
        {",", "join", {}, {ErrorKind::Type, "join"}},
        {",", "join", {list_value({S("a"), I(1)})}, kNotStr},
        {",", "join", {I(5)}, {ErrorKind::Type, "object is not iterable"}},
        {"abc", "replace", {S("a")}, kMissing},
        {"abc", "replace", {}, kMissing},
        {"abc", "replace", {I(1), S("a")}, kNotStr},
        {"abc", "replace", {S("a"), none_value()}, kNotStr},
    });
}

// The argument is a set of characters removed from the ends until a character outside the set
// appears. "ab" and "bba" give the same result. An empty set removes nothing.
TEST(StrMethods, Trimming) {
    check_texts({
        {"xxaxx", "strip", {S("x")}, "a"},
        {"abcba", "strip", {S("ab")}, "c"},
        {"abcba", "strip", {S("bba")}, "c"},  // a set: order and repeats do not matter
        {"aaa", "strip", {S("")}, "aaa"},
        {"aaa", "strip", {S("a")}, ""},
        {"éaé", "strip", {S("é")}, "a"},
        {"éaé", "lstrip", {S("é")}, "aé"},
        {"éaé", "rstrip", {S("é")}, "éa"},
        {"xyaxy", "rstrip", {S("y")}, "xyax"},
        {"  a  ", "lstrip", {}, "a  "},
        {"  a  ", "rstrip", {}, "  a"},
        {" \t\n", "strip", {}, ""},
        {"\u0085a\u00a0", "strip", {}, "a"},
        // U+001F is not white space (Python strips it).
        {"\u3000a\x1f", "strip", {}, "a\x1f"},
        {"\x1c a \x1f", "strip", {}, "\x1c a \x1f"},
    });
    // None is refused as a character set rather than meaning white space.
    check_errors({
        {"abc", "strip", {none_value()}, kNotStr},
        {"abc", "lstrip", {I(1)}, kNotStr},
    });
}

// Mappings are full ones that may change length: ß becomes SS, and İ becomes i plus a combining
// dot above. A capital sigma at the end of a word lowercases to the final form; both words of
// "ΟΔΟΣ ΟΔΟΣ" show this. capitalize and title lower the rest of each word with the same rule, so
// "ΣΑΣ" becomes "Σας".
TEST(StrMethods, CaseMappings) {
    check_texts({
        {"straße", "upper", {}, "STRASSE"},
        {"ß", "upper", {}, "SS"},
        {"ΟΔΟΣ", "lower", {}, "οδος"},  // final sigma
        {"ΟΔΟΣ ΟΔΟΣ", "lower", {}, "οδος οδος"},
        {"İ", "lower", {}, "i\u0307"},
        {"Hello World", "lower", {}, "hello world"},
        {"hELLO wORLD", "capitalize", {}, "Hello world"},
        {"", "capitalize", {}, ""},
        {"ΣΑΣ", "capitalize", {}, "Σας"},
        // The first character takes its upper case, not its title case
        // (Python: Ssa and ǅa).
        {"ßa", "capitalize", {}, "SSa"},
        {"ǆa", "capitalize", {}, "Ǆa"},
        {"hello world", "title", {}, "Hello World"},
        {"ΣΑΣ ΟΔΟΣ", "title", {}, "Σας Οδος"},
        // Only spaces start a new word (Python: Hello\tWorld, Hello-World).
        {"hello\tworld", "title", {}, "Hello\tworld"},
        {"hello-world", "title", {}, "Hello-world"},
        {"  hELLO  wORLD ", "title", {}, "  Hello  World "},
        {"", "title", {}, ""},
    });
}

// center splits an odd amount of padding by the width's parity. Odd widths put the extra on the
// left and even widths on the right. "ab" to 5 pads 3 as 2 left and 1 right; "abc" to 6 pads 3 as
// 1 left and 2 right. A width at or below the length, including negative widths and true as 1,
// returns the text unchanged. zfill keeps a leading sign in front of the zeros.
TEST(StrMethods, Padding) {
    check_texts({
        {"ab", "center", {I(5)}, "  ab "},
        {"ab", "center", {I(6)}, "  ab  "},
        {"abc", "center", {I(6)}, " abc  "},
        {"abc", "center", {I(8), S("*")}, "**abc***"},
        {"a", "center", {I(4)}, " a  "},
        {"ab", "center", {I(7)}, "   ab  "},
        {"ab", "center", {I(2)}, "ab"},
        {"ab", "ljust", {I(4), S("xy")}, "abxx"},  // later fill characters unused (Python refuses)
        {"ab", "ljust", {I(4), S("")}, "ab  "},    // empty fill means a space (Python refuses)
        {"ab", "ljust", {bool_value(true)}, "ab"},
        {"ab", "rjust", {I(-3)}, "ab"},
        {"ab", "rjust", {I(5), S("é")}, "éééab"},
        {"éa", "ljust", {I(3), S("-")}, "éa-"},
        {"-42", "zfill", {I(5)}, "-0042"},
        {"42", "zfill", {I(1)}, "42"},
        {"", "zfill", {I(2)}, "00"},
        {"+7", "zfill", {I(3)}, "+07"},
        {"abc", "zfill", {I(5)}, "00abc"},
        {"-", "zfill", {I(3)}, "-00"},
        {"é", "zfill", {I(3)}, "00é"},
        {"x", "zfill", {I(std::numeric_limits<std::int64_t>::min())}, "x"},
    });
    // A missing width reports Type with "width", or with "zfill" for zfill. The fill must be a
    // str, and None does not mean the default.
    check_errors({
        {"ab", "center", {}, {ErrorKind::Type, "width"}},
        {"ab", "ljust", {}, {ErrorKind::Type, "width"}},
        {"ab", "rjust", {}, {ErrorKind::Type, "width"}},
        {"ab", "zfill", {}, {ErrorKind::Type, "zfill"}},
        {"ab", "ljust", {float_value(2.0)}, kNotInt},
        {"ab", "zfill", {S("5")}, kNotInt},
        {"ab", "center", {big_int()}, kBeyond64},
        {"ab", "ljust", {I(5), I(1)}, kNotStr},
        {"ab", "ljust", {I(1), none_value()}, kNotStr},
    });
}

// The limits come from kTextByteLimit, so these cases follow it if it changes. The check is on the
// result's byte count before the result is built.
TEST(StrMethods, ResultsBeyondTheSizeLimitFail) {
    constexpr auto limit = static_cast<std::int64_t>(kTextByteLimit);
    const std::string thousand(1000, 'a');
    // replace with "" inserts at 1001 boundaries of the 1000-character text: 1001 times 300,000
    // bytes. Replacing each "a" instead gives 1000 times 300,000 bytes; both are expected to fail.
    const RuntimeValue long_text = str_value(std::string(300'000, 'x'));  // 1001 copies pass the limit
    const RuntimeValue megabyte = str_value(std::string(1 << 20, ','));
    check_errors({
        {"", "ljust", {I(limit + 1)}, kTooLarge},
        {"ab", "center", {I(kMaxInt)}, kTooLarge},
        {"ab", "rjust", {I(kMaxInt), S("x")}, kTooLarge},
        // The fill character's bytes count, not only the width.
        {"", "rjust", {I(limit / 2 + 1), S("é")}, kTooLarge},
        {"", "zfill", {I(limit + 1)}, kTooLarge},
        {"-", "zfill", {I(kMaxInt)}, kTooLarge},
        {thousand, "replace", {S(""), long_text}, kTooLarge},
        {thousand, "replace", {S("a"), long_text}, kTooLarge},
    });
    // 300 shared empty elements with a one-megabyte separator between them.
    const RuntimeValue empty = S("");
    // Args(300, empty) repeats one value. The elements add no bytes, so only the 299 separators of
    // 1,048,576 bytes each count toward the size.
    const RuntimeValue many = list_value(Args(300, empty));
    const Result<RuntimeValue> joined = text_method(megabyte.as_str(), "join", Args{many});
    ASSERT_FALSE(joined.has_value());
    EXPECT_EQ(joined.error(), kTooLarge);
}

// Empty text is false for every predicate except isascii. isupper and islower need at least one
// letter: "1" fails, while "A1" and "a1" pass. Letters without case, such as 中, satisfy both.
TEST(StrMethods, CharacterTests) {
    struct Case {
        std::string text;
        std::string method;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"", "isdigit", false},
        {"0123456789", "isdigit", true},
        {"12a", "isdigit", false},
        {"²", "isdigit", false},  // ASCII digits only (Python: True)
        {"½", "isdigit", false},
        {"١٢", "isdigit", false},  // Arabic-Indic digits (Python: True)
        {"", "isascii", true},
        {"abc\x7f", "isascii", true},
        {"é", "isascii", false},
        {"", "isalpha", false},
        {"abcXYZ", "isalpha", true},
        {"é中", "isalpha", true},
        {"a1", "isalpha", false},
        {"a b", "isalpha", false},
        {"ⅷ", "isalpha", true},      // Alphabetic property (Python: False, category Nl)
        {"\u0345", "isalpha", true},  // Other_Alphabetic (Python: False)
        {"A1", "isupper", true},
        {"1", "isupper", false},
        {"", "isupper", false},
        {"ABC", "isupper", true},
        {"AbC", "isupper", false},
        {"Ⅷ", "isupper", true},
        {"ÉCOLE", "isupper", true},
        {"a1", "islower", true},
        {"A", "islower", false},
        {"ß", "islower", true},
        {"ª", "islower", true},
        {"école", "islower", true},
        // Alphabetic without case satisfies both tests (Python: False).
        {"中", "isupper", true},
        {"中", "islower", true},
        {"", "isspace", false},
        {" \t\n\r\x0b\x0c", "isspace", true},
        {"\u3000\u0085\u00a0\u2028", "isspace", true},
        {"\x1c", "isspace", false},  // Python: True
        {"\u200b", "isspace", false},
        {" a", "isspace", false},
    };
    // ASSERT stops at the first call that errors or returns a non-Bool.
    for (const Case& c : cases) {
        SCOPED_TRACE(label(c.text, c.method, 0));
        const Result<RuntimeValue> result = call(c.text, c.method, {});
        ASSERT_TRUE(result.has_value()) << format_runtime_error(result.error());
        ASSERT_TRUE(result->is(ValueKind::Bool));
        EXPECT_EQ(result->as_bool(), c.expected);
    }
}

// The table maps code points, compared per character rather than per byte: 233 matches é and
// 0x1F600 matches the emoji. None deletes the character, a str replaces it (even empty or longer),
// and an int names the new code point. Keys match by equality, so 97.0 and true act as 97 and 1.
// Characters without an entry stay unchanged.
TEST(StrTranslate, MapsCharactersThroughADictTable) {
    struct Case {
        std::string text;
        RuntimeValue table;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abc", dict_value({{I(97), none_value()}}), "bc"},
        {"abc", dict_value({{I(97), S("xy")}}), "xybc"},
        {"abcabc", dict_value({{I(97), S("")}, {I(99), I(65)}}), "bAbA"},
        {"abc", dict_value({{float_value(97.0), S("z")}}), "zbc"},  // keys equal to the int match
        {"\x01", dict_value({{bool_value(true), S("one")}}), "one"},
        {"é", dict_value({{I(233), I(101)}}), "e"},
        {"a", dict_value({{I(97), I(0x1F600)}}), "\U0001F600"},
        {"ab", dict_value({{I(97), I(0x10FFFF)}, {I(98), I(0xD7FF)}}), "\U0010FFFF\uD7FF"},
        {"😀x", dict_value({{I(0x1F600), S(":)")}}), ":)x"},
        {"abc", dict_value({}), "abc"},
        {"", dict_value({{I(97), S("x")}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expect_text(translate_text(c.text, c.table)), c.expected);
    }

    // Int values must be code points from 0 to 0x10FFFF outside the surrogate range D800..DFFF.
    // Larger values, including big integers, are refused rather than truncated. A bool or float is
    // accepted as a key but refused as a value, and a table that is not a dict is refused.
    struct ErrorCase {
        RuntimeValue table;
        RuntimeError expected;
    };
    const RuntimeError not_in_range{ErrorKind::Value, "chr() arg not in range"};
    const RuntimeError bad_mapping{ErrorKind::Type, "character mapping must return integer, None or str"};
    const std::vector<ErrorCase> errors = {
        {dict_value({{I(97), I(0x110000)}}), not_in_range},
        {dict_value({{I(97), I(-1)}}), not_in_range},
        {dict_value({{I(97), I(0xD800)}}), not_in_range},
        {dict_value({{I(97), I(0xDFFF)}}), not_in_range},
        // Beyond 32 bits: not wrapped round to a small code point.
        {dict_value({{I(97), I((std::int64_t{1} << 32) + 98)}}), not_in_range},
        {dict_value({{I(97), I((std::int64_t{1} << 32) + 0xD800)}}), not_in_range},
        {dict_value({{I(97), I(std::numeric_limits<std::int64_t>::max())}}), not_in_range},
        {dict_value({{I(97), I(std::numeric_limits<std::int64_t>::min())}}), not_in_range},
        {dict_value({{I(97), big_int()}}), not_in_range},
        {dict_value({{I(97), bool_value(true)}}), bad_mapping},
        {dict_value({{I(97), float_value(98.0)}}), bad_mapping},
        {list_value({}), {ErrorKind::Type, "unsupported operand for translate"}},
        {str_value("abc"), {ErrorKind::Type, "unsupported operand for translate"}},
    };
    for (const ErrorCase& c : errors) {
        SCOPED_TRACE(format_runtime_error(c.expected));
        const Result<RuntimeValue> result = translate_text("abc", c.table);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.expected);
    }

    // The table is read under a shared borrow that is given back, also on failure.
    const RuntimeValue table = dict_value({{I(98), bool_value(false)}});
    EXPECT_FALSE(translate_text("abc", table).has_value());
    EXPECT_EQ(table.dict_cell().borrow.state, 0);
}

}  // namespace str_methods_test
