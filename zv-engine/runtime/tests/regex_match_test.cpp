// search / match / fullmatch with windows, match objects and their methods,
// and the argument rules of the pattern methods. Expected values where the
// behaviour follows Python were computed with CPython 3.11's re module.
#include "support/outcome_text.hpp"
#include "support/regex_patterns.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv::regex_match_test {
namespace {

using zv_test::compiled;
using zv_test::outcome;

// "None", or "(start, end) text" of group 0 in characters.
std::string describe(const Result<RuntimeValue>& r) {
    // Errors and values that are not matches become text instead of failing, so a wrong result
    // shows up in the EXPECT_EQ message. The span and text of group 0 come from the match's own
    // span and group methods, so every row also exercises those methods.
    if (!r) return "error: " + r.error().message;
    if (r->is(ValueKind::None)) return "None";
    if (!r->is(ValueKind::Match)) return "not a match: " + value_repr(*r);
    const RegexMatch& m = regex_match_of(*r);
    auto span = match_method(m, "span", {});
    auto text = match_method(m, "group", {});
    if (!span || !text) return "error in match methods";
    // value_repr gives the span as a tuple and value_str gives the raw text without quotes, so "a"
    // found at 3 reads "(3, 4) a", and an empty match leaves a trailing space, as in "(3, 3) ".
    return value_repr(*span) + " " + value_str(*text);
}

// One pattern_match call per row: the window is pos and endpos in characters, and expected is the
// text that describe produces.
struct MatchCase {
    std::string pattern;
    MatchMode mode;
    std::string subject;
    std::int64_t pos;
    // nullopt (kWhole) leaves the window open to the subject's end. A number past the end is
    // clamped, so the row with endpos 99 over "abc" still finds c at (2, 3).
    std::optional<std::int64_t> endpos;
    std::string expected;
};

// Short aliases keep each case table at one row per call.
constexpr auto S = MatchMode::Search;
constexpr auto M = MatchMode::Match;
constexpr auto F = MatchMode::FullMatch;
constexpr std::nullopt_t kWhole = std::nullopt;

// Each row compiles its pattern afresh. ASSERT_TRUE returns from this helper, so a pattern that
// fails to compile ends the rest of the table.
void expect_matches(const std::vector<MatchCase>& cases) {
    for (const auto& c : cases) {
        const auto p = compiled(c.pattern);
        ASSERT_TRUE(p);
        EXPECT_EQ(describe(pattern_match(*p, c.mode, str_value(c.subject), c.pos, c.endpos)), c.expected)
            << c.pattern << " mode " << static_cast<int>(c.mode) << " over '" << c.subject << "' pos " << c.pos;
    }
}

TEST(PatternMatch, WindowsAndModes) {
    // pos and endpos are clamped, not rejected: pos -5 acts as 0 and finds b at (1, 2), and pos 7
    // over "abc" becomes 3 and yields the empty match (3, 3). When endpos is before pos, every row
    // gives None, even the empty pattern. A fullmatch must end exactly at endpos, so b+ from 1 to
    // 5 over "abbbc" fails at the final c.
    const std::vector<MatchCase> cases = {
        {"a", S, "abcabc", 2, kWhole, "(3, 4) a"},
        {"a", M, "abcabc", 3, kWhole, "(3, 4) a"},
        {"a", M, "abcabc", 2, kWhole, "None"},
        {"\\Aa", S, "abcabc", 3, kWhole, "None"},  // \A stays the start of the subject
        {"^a", S, "abcabc", 3, kWhole, "None"},
        {"c$", S, "abcd", 0, 3, "(2, 3) c"},  // endpos cuts the subject
        {"c\\Z", S, "abcd", 0, 3, "(2, 3) c"},
        {"c(?=d)", S, "abcd", 0, 3, "None"},  // look-ahead does not see past the cut
        {"b", S, "abc", -5, kWhole, "(1, 2) b"},
        {"c", S, "abc", 0, 99, "(2, 3) c"},
        {"", S, "abc", 7, kWhole, "(3, 3) "},
        {"a", S, "abc", 2, 1, "None"},  // endpos before pos
        {"", S, "abc", 2, 1, "None"},
        {"", S, "abc", 2, 2, "(2, 2) "},
        {"(?<=a)b", S, "ab", 1, kWhole, "(1, 2) b"},  // look-behind sees before pos
        {"(?<=a)b", M, "ab", 1, kWhole, "(1, 2) b"},
        {"(?<!a)b", M, "ab", 1, kWhole, "None"},
        {"\\bb", S, "ab", 1, kWhole, "None"},
        {"b+", F, "abbbc", 1, 4, "(1, 4) bbb"},
        {"b+", F, "abbbc", 1, 3, "(1, 3) bb"},
        {"b+", F, "abbbc", 1, kWhole, "None"},
        {"b+", F, "abbbc", 2, 4, "(2, 4) bb"},
        {"a|ab", F, "ab", 0, kWhole, "(0, 2) ab"},
        {"a|ab", M, "ab", 0, kWhole, "(0, 1) a"},
        {"a*", M, "baa", 0, kWhole, "(0, 0) "},
        {"a+", M, "baa", 0, kWhole, "None"},
        {"a+", F, "aab", 0, 2, "(0, 2) aa"},
        {"x", M, "", 0, kWhole, "None"},
        {"", F, "", 0, kWhole, "(0, 0) "},
    };
    expect_matches(cases);
}

TEST(PatternMatch, PythonSyntaxWithPythonMeaning) {
    // "[[:alpha:]]+" is not a POSIX class here. It is the set of [ : a l p h followed by "]+", so
    // the first set member followed by "]" is the h at 4, giving (4, 7). x{,3} is a count from 0
    // to 3, while x{}, x{,}, x{a}, x{1,2,3} and x{ 2} are literal text. (?i)straße does not match
    // STRASSE because case folding is not one to many.
    const std::vector<MatchCase> cases = {
        // The end anchor: at the very end or before a final newline only.
        {"a$", S, "a\nb", 0, kWhole, "None"},
        {"a$", S, "xa", 0, kWhole, "(1, 2) a"},
        {"a$", S, "xa\n", 0, kWhole, "(1, 2) a"},
        {"(?m)a$", S, "a\nb", 0, kWhole, "None"},  // also after (?m), deliberately
        {"a\\Z", S, "a\na", 0, kWhole, "(2, 3) a"},
        {"a\\Z", S, "xa\n", 0, kWhole, "None"},
        {"(?m)^b", S, "a\nb", 0, kWhole, "(2, 3) b"},
        {"a.b", S, "a\nb", 0, kWhole, "None"},
        {"(?s)a.b", S, "a\nb", 0, kWhole, "(0, 3) a\nb"},
        {"(?x) a b # comment", S, "xab", 0, kWhole, "(1, 3) ab"},
        // Classes with a literal bracket first or inside.
        {"[]a]+", S, "a]a", 0, kWhole, "(0, 3) a]a"},
        {"[^]a]+", S, "a]bc", 0, kWhole, "(2, 4) bc"},
        {"[a[]+", S, "x[a[", 0, kWhole, "(1, 4) [a["},
        {"[\\]]", S, "a]", 0, kWhole, "(1, 2) ]"},
        {"[[:alpha:]]+", S, "ab[:h]]", 0, kWhole, "(4, 7) h]]"},
        // Counted repetitions, and braces that are not one.
        {"x{2}", S, "xxxx", 0, kWhole, "(0, 2) xx"},
        {"x{2,}", S, "xxxx", 0, kWhole, "(0, 4) xxxx"},
        {"x{2,3}", S, "xxxx", 0, kWhole, "(0, 3) xxx"},
        {"x{,3}", S, "xxxx", 0, kWhole, "(0, 3) xxx"},
        {"x{}", S, "x{}", 0, kWhole, "(0, 3) x{}"},
        {"x{,}", S, "x{,}", 0, kWhole, "(0, 4) x{,}"},
        {"x{a}", S, "x{a}", 0, kWhole, "(0, 4) x{a}"},
        {"x{1,2,3}", S, "x{1,2,3}", 0, kWhole, "(0, 8) x{1,2,3}"},
        {"x{ 2}", S, "x{ 2}", 0, kWhole, "(0, 5) x{ 2}"},
        {"a{", S, "a{", 0, kWhole, "(0, 2) a{"},
        {"a}", S, "a}", 0, kWhole, "(0, 2) a}"},
        // Back-references by number and by name.
        {"(?P<x>a)(?P=x)", S, "baab", 0, kWhole, "(1, 3) aa"},
        {"(\\w)\\1", S, "abccd", 0, kWhole, "(2, 4) cc"},
        // Unicode-aware classes and case folding; positions in characters.
        {"\\d", S, "é5", 0, kWhole, "(1, 2) 5"},
        {"é", S, "aéb", 0, kWhole, "(1, 2) é"},
        {"\\w+", S, "naïve café", 0, kWhole, "(0, 5) naïve"},
        {"\\bcafé\\b", S, "le café noir", 0, kWhole, "(3, 7) café"},
        {"\\s+", S, "a\u2003b", 0, kWhole, "(1, 2) \u2003"},
        {"(?i)é", S, "É", 0, kWhole, "(0, 1) É"},
        {"(?i)straße", S, "STRASSE", 0, kWhole, "None"},
        {"b", S, "ééb", 1, kWhole, "(2, 3) b"},
        {"é", M, "aéé", 2, kWhole, "(2, 3) é"},
        {"é+", F, "aééb", 1, 3, "(1, 3) éé"},
    };
    expect_matches(cases);
}

// A text of the runtime may hold ill-formed UTF-8 (an ill-formed byte counts
// as one character and no pattern item matches it). Expected values: CPython
// on the same text with "\n" in place of each ill-formed byte, which none of
// these patterns matches either.
TEST(PatternMatch, AnchoredMatchesBeginAtTheirStartOverIllFormedBytes) {
    // Each byte escape ends its string literal because a C++ hex escape takes every hex digit that
    // follows: "\xC3B" would be a single escape. x* matches empty before a byte at the start, but
    // fullmatch over the byte alone fails because it cannot consume it.
    const std::vector<MatchCase> cases = {
        // A byte after the start: the anchored match is not tried past it.
        {"B", M, "A\xC3" "B", 0, kWhole, "None"},
        {"\\S+", M, "A\xC3" "-B", 0, kWhole, "(0, 1) A"},
        {"C", M, "AC\xFF" "C", 1, kWhole, "(1, 2) C"},
        {"B", M, "AC\xFF" "B", 1, kWhole, "None"},
        // fullmatch cannot run over it to the end of the window.
        {"A", F, "A\xFF", 0, kWhole, "None"},
        {"C", F, "AC\xFF", 1, kWhole, "None"},
        {"C", F, "AC\xFF", 1, 2, "(1, 2) C"},
        // A byte at the start.
        {"B", M, "\xFF" "B", 0, kWhole, "None"},
        {"B", F, "\xFF" "B", 0, kWhole, "None"},
        {"B", M, "A\xFF" "B", 1, kWhole, "None"},
        {"B", F, "A\xFF" "B", 1, kWhole, "None"},
        {"x*", M, "\xFF" "B", 0, kWhole, "(0, 0) "},
        {"x*", M, "A\xFF" "B", 1, kWhole, "(1, 1) "},
        {"x*", F, "\xFF", 0, kWhole, "None"},
        // A byte before the start.
        {"B", M, "A\xFF" "B", 2, kWhole, "(2, 3) B"},
        {"B", F, "\xFF" "B", 1, kWhole, "(1, 2) B"},
        // search goes on past it.
        {"B", S, "A\xC3" "B", 0, kWhole, "(2, 3) B"},
        {".", S, "\xFF" "B", 0, kWhole, "(1, 2) B"},
        {"B", S, "A\xFF" "B", 1, kWhole, "(2, 3) B"},
        // Valid text, for comparison.
        {"B", M, "AB", 0, kWhole, "None"},
        {"B", S, "AB", 0, kWhole, "(1, 2) B"},
        {"AB", F, "AB", 0, kWhole, "(0, 2) AB"},
    };
    expect_matches(cases);
}

TEST(PatternMatch, SearchOverIllFormedBytesFindsTheLeftmostMatch) {
    // The run of a's needs more steps than a position gets uncounted, so the
    // search goes position by position with anchored attempts; none of them
    // may skip ahead to the "d" past the ill-formed byte.
    const RuntimeValue subject = str_value("x" + std::string(60, 'a') + "c\xFF" "d");
    // The subject is x at 0, a's at 1 to 60, c at 61, the byte at 62 and d at 63, so the leftmost
    // match is (1, 62). findall uses a non-capturing group because with one capturing group it
    // would list group 1 instead of the whole match.
    const std::string run = std::string(60, 'a') + "c";
    EXPECT_EQ(describe(pattern_match(*compiled("(a|b)+c|d"), S, subject)), "(1, 62) " + run);
    const auto all = pattern_findall(*compiled("(?:a|b)+c|d"), subject);
    ASSERT_TRUE(all);
    EXPECT_EQ(value_repr(*all), "['" + run + "', 'd']");
}

// A non-str subject is a Type error with this fixed message, not a conversion.
TEST(PatternMatch, SubjectMustBeAStr) {
    const auto p = compiled("a");
    auto r = pattern_match(*p, MatchMode::Search, int_value(1));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), (RuntimeError{ErrorKind::Type, "a str is required"}));
}

// The payload comparison checks that the match holds the same payload as the subject argument.
// Group 1 is reported at 3..5 of the whole subject, not relative to pos 1.
TEST(PatternMatch, MatchSharesTheSubjectAndKeepsWholeSubjectOffsets) {
    const auto p = compiled("(\\d+)");
    const RuntimeValue subject = str_value("ab 12 cd");
    auto r = pattern_match(*p, MatchMode::Search, subject, 1, 6);
    ASSERT_TRUE(r);
    const RegexMatch& m = regex_match_of(*r);
    EXPECT_EQ(m.subject.payload(), subject.payload());
    EXPECT_EQ(m.spans[1], (GroupSpan{true, 3, 5}));
}

// Over "> Ada éclair" the search starts at 2 because ">" is not \w. mid does not take part because
// the optional group is skipped and " ?" takes nothing, and last is "éclair" at 6..12, with é
// counted as one character.
class MatchMethods : public ::testing::Test {
protected:
    // Named groups, one of which does not take part.
    void SetUp() override {
        // The single space between first and mid is required, while the one before last is
        // optional, so the same pattern also matches when mid is absent.
        pattern_ = compiled("(?P<first>\\w+) (?P<mid>\\d+)? ?(?P<last>é\\w*)");
        ASSERT_TRUE(pattern_);
        auto r = pattern_match(*pattern_, MatchMode::Search, str_value("> Ada éclair"));
        ASSERT_TRUE(r && r->is(ValueKind::Match));
        match_ = *r;
    }
    // outcome renders a value as its repr and an error by its kind, such as "Index" or
    // Unsupported("..."), which are the forms these tests compare.
    std::string call(std::string_view name, std::vector<RuntimeValue> args = {}) {
        return outcome(match_method(regex_match_of(match_), name, args));
    }
    Ref<CompiledPattern> pattern_;
    RuntimeValue match_;
};

// With several keys, group returns a tuple in argument order, and repeats are allowed. groups and
// groupdict put their optional argument in place of a group that did not take part; otherwise that
// group is None.
TEST_F(MatchMethods, GroupsByNumberAndName) {
    EXPECT_EQ(call("group"), "'Ada éclair'");
    EXPECT_EQ(call("group", {int_value(1)}), "'Ada'");
    EXPECT_EQ(call("group", {str_value("last")}), "'éclair'");
    EXPECT_EQ(call("group", {str_value("mid")}), "None");
    EXPECT_EQ(call("group", {int_value(1), int_value(0)}), "('Ada', 'Ada éclair')");
    EXPECT_EQ(call("group", {int_value(3), str_value("mid"), int_value(3)}), "('éclair', None, 'éclair')");
    EXPECT_EQ(call("groups"), "('Ada', None, 'éclair')");
    EXPECT_EQ(call("groups", {str_value("-")}), "('Ada', '-', 'éclair')");
    EXPECT_EQ(call("groupdict"), "{'first': 'Ada', 'mid': None, 'last': 'éclair'}");
    EXPECT_EQ(call("groupdict", {int_value(0)}), "{'first': 'Ada', 'mid': 0, 'last': 'éclair'}");
}

// A group that did not take part gives -1 for start and end, and (-1, -1) for span. A bool key is
// refused with an Index error, even though PatternMethods below accepts a bool as a position.
TEST_F(MatchMethods, PositionsCountCharacters) {
    EXPECT_EQ(call("span"), "(2, 12)");
    EXPECT_EQ(call("start"), "2");
    EXPECT_EQ(call("end", {str_value("first")}), "5");
    EXPECT_EQ(call("span", {int_value(3)}), "(6, 12)");
    EXPECT_EQ(call("start", {bool_value(false)}), "Index");
    EXPECT_EQ(call("span", {str_value("mid")}), "(-1, -1)");
    EXPECT_EQ(call("start", {int_value(2)}), "-1");
    EXPECT_EQ(call("end", {int_value(2)}), "-1");
    // Only the first argument is read.
    EXPECT_EQ(call("start", {int_value(1), str_value("ignored")}), "2");
}

// Group numbers run from 0 to 3, so -1 and 4 are out of range. A name string that is not a group,
// the digit string "1", a float and None are also refused, and match_group_value directly gives
// the same Index kind as the method path.
TEST_F(MatchMethods, BadKeysAreIndexErrors) {
    for (const RuntimeValue& key : {bool_value(true), int_value(-1), int_value(4), str_value("nope"),
                                    str_value("1"), float_value(1.0), none_value()}) {
        EXPECT_EQ(call("group", {key}), "Index") << value_repr(key);
        EXPECT_EQ(call("span", {key}), "Index") << value_repr(key);
        auto direct = match_group_value(regex_match_of(match_), key);
        ASSERT_FALSE(direct);
        EXPECT_EQ(direct.error().kind, ErrorKind::Index);
    }
    // The first bad key of several fails the call.
    EXPECT_EQ(call("group", {int_value(1), int_value(9)}), "Index");
}

// Method names without an implementation give Unsupported with the qualified name instead of a
// Type or Attribute error.
TEST_F(MatchMethods, UnknownNamesAndText) {
    EXPECT_EQ(call("expand", {str_value("x")}), "Unsupported(\"Match.expand\")");
    EXPECT_EQ(match_repr(regex_match_of(match_)), "<re.Match object; span=(2, 12), match='Ada éclair'>");
}

// When the matched text contains a single quote, the repr quotes it with double quotes. ".*" stops
// before the newline, so "'s" spans (2, 4).
TEST(MatchRepr, SpansInCharacters) {
    const auto p = compiled("é");
    auto r = pattern_match(*p, MatchMode::Search, str_value("aéb"));
    ASSERT_TRUE(r && r->is(ValueKind::Match));
    EXPECT_EQ(match_repr(regex_match_of(*r)), "<re.Match object; span=(1, 2), match='é'>");
    const auto q = compiled("'.*");
    auto quoted = pattern_match(*q, MatchMode::Search, str_value("it's\n"));
    ASSERT_TRUE(quoted && quoted->is(ValueKind::Match));
    EXPECT_EQ(match_repr(regex_match_of(*quoted)), "<re.Match object; span=(2, 4), match=\"'s\">");
}

// Match and None results go through describe so rows can state spans; everything else, including
// errors and lists, goes through outcome.
std::string method(const CompiledPattern& p, std::string_view name, std::vector<RuntimeValue> args) {
    auto r = pattern_method(p, name, args);
    if (r && (r->is(ValueKind::Match) || r->is(ValueKind::None))) return describe(r);
    return outcome(r);
}

// Over "cabab", the c alternative leaves group 1 out. findall then lists '' for it, split inserts
// None, and sub expands \1 to nothing. A bool is read as a position (True is 1), so search from 1
// to 2 sees only "a" and gives None. Arguments past fullmatch's endpos are ignored. A None endpos
// means the subject's end, but a None pos or count is a Type error.
TEST(PatternMethods, DispatchWithArgumentRules) {
    const auto p = compiled("(a)b|c");
    ASSERT_TRUE(p);
    const RuntimeValue s = str_value("cabab");
    // 10^20 does not fit in 64 bits, so using it as a position reports Unsupported instead of
    // clamping it.
    const BigInteger big("100000000000000000000");
    struct Case {
        std::string name;
        std::vector<RuntimeValue> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"search", {s}, "(0, 1) c"},
        {"search", {s, int_value(1)}, "(1, 3) ab"},
        {"search", {s, bool_value(true), int_value(2)}, "None"},
        {"search", {s, int_value(1), none_value()}, "(1, 3) ab"},
        {"match", {s, int_value(3)}, "(3, 5) ab"},
        {"fullmatch", {s, int_value(3), int_value(5), str_value("extra")}, "(3, 5) ab"},
        {"findall", {s}, "['', 'a', 'a']"},
        {"findall", {s, int_value(1), int_value(3)}, "['a']"},
        {"findall", {s, int_value(0), none_value()}, "['', 'a', 'a']"},
        {"split", {s}, "['', None, '', 'a', '', 'a', '']"},
        {"split", {s, int_value(1)}, "['', None, 'abab']"},
        {"sub", {str_value("<\\1>"), s}, "'<><a><a>'"},
        {"sub", {str_value("-"), s, int_value(2)}, "'--ab'"},
        // Argument failures.
        {"search", {}, "Type(\"search()\")"},
        {"findall", {}, "Type(\"findall()\")"},
        {"sub", {str_value("x")}, "Type(\"sub()\")"},
        {"search", {int_value(3)}, "Type(\"a str is required\")"},
        {"sub", {str_value("x"), none_value()}, "Type(\"a str is required\")"},
        {"search", {s, none_value()}, "Type(\"an integer is required\")"},
        {"match", {s, float_value(1.0)}, "Type(\"an integer is required\")"},
        {"search", {s, int_value_from_bigint(big)}, "Unsupported(\"an integer beyond 64 bits\")"},
        {"search", {s, int_value(0), str_value("3")}, "Type(\"an integer is required\")"},
        {"findall", {s, int_value(0), int_value_from_bigint(big)}, "Unsupported(\"an integer beyond 64 bits\")"},
        {"split", {s, float_value(1.0)}, "Type(\"an integer is required\")"},
        {"sub", {str_value("x"), s, none_value()}, "Type(\"an integer is required\")"},
        {"finditer", {s}, "Unsupported(\"re.finditer\")"},
        {"subn", {str_value("x"), s}, "Unsupported(\"re.subn\")"},
    };
    // The method name is streamed so that a failing row can be told apart from the other rows that
    // share its expected text.
    for (const auto& c : cases) EXPECT_EQ(method(*p, c.name, c.args), c.expected) << c.name;
}

}  // namespace
}  // namespace zv
