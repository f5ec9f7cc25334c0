// Substitution with templates and function replacements.
// Values that follow Python were computed with CPython 3.11's re.sub.
#include "support/regex_patterns.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv::regex_sub_test {
namespace {

using zv_test::compiled;

// Compiles the pattern, runs pattern_sub and folds the outcome into one string, so each row
// compares against either the replaced text or the error in its formatted form. A result that is
// not a str is prefixed with "not a str: " and its repr, so it can never pass for an expected
// text. A count of 0, the default, replaces every match.
std::string sub(const std::string& pattern, const RuntimeValue& repl, const std::string& subject,
                std::int64_t count = 0) {
    const auto p = compiled(pattern);
    auto r = pattern_sub(*p, repl, str_value(subject), count);
    // Failures come back through format_runtime_error, so "\2" against "(a)" yields
    // Other("re.error: invalid group reference 2").
    if (!r) return format_runtime_error(r.error());
    return r->is(ValueKind::Str) ? r->as_str() : "not a str: " + value_repr(*r);
}

// One row shared by the success and failure tables; expected holds either the replaced text or the
// formatted error.
struct TemplateCase {
    std::string pattern;
    std::string repl;
    std::string subject;
    std::int64_t count;
    std::string expected;
};

// Worked example for the ten-group row: "\10\1" reads \10 as group 10, giving "j", then \1, giving
// "a", so the result is "ja". For count, "aaaa" with 2 replaces the first two matches ("bbaa"),
// while 0 and negative counts replace all of them.
TEST(PatternSub, Templates) {
    const std::vector<TemplateCase> cases = {
        {"(\\w+)-(\\w+)", "\\2-\\1", "a-b", 0, "b-a"},
        {"(\\w+)-(\\w+)", "\\g<2>-\\g<1>", "a-b", 0, "b-a"},
        {"(\\w+)-(\\w+)", "[\\g<0>]", "a-b", 0, "[a-b]"},
        {"(\\w+)-(\\w+)", "[\\0]", "a-b", 0, "[a-b]"},
        {"(\\w)", "\\g<+1>\\g<01>", "ab", 0, "aabb"},
        {"(?P<w>\\w)", "<\\g<w>>", "ab", 0, "<a><b>"},
        {"(a)|b", "[\\1]", "ab", 0, "[a][]"},  // a group that did not take part gives nothing
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "\\10\\1", "abcdefghij", 0, "ja"},
        {"\\d", "\\\\n\\t\\.", "a1", 0, "a\\n\t\\."},
        {"\\d", "\\a\\f\\n\\r\\v", "1", 0, "\a\f\n\r\v"},
        {"\\d", "x\\", "1", 0, "x\\"},  // a single trailing backslash stays
        {"\\d", "\\é", "1", 0, "\\é"},
        {"a", "b", "aaaa", 2, "bbaa"},
        {"a", "b", "aaaa", 1, "baaa"},
        {"a", "b", "aaaa", 0, "bbbb"},
        {"a", "b", "aaaa", -3, "bbbb"},
        {"é", "e", "éaé", 0, "eae"},
        {"", "-", "ab", 0, "-a-b-"},
        {"\\b", "|", "ab cd", 0, "|ab| |cd|"},
        {"x*", "-", "abc", 0, "-a-b-c-"},
        // The empty match right after x is skipped (CPython gives -a--b-).
        {"x*", "-", "axb", 0, "-a-b-"},
        // Templates are read only for a match, so a subject without one
        // comes back unchanged even with a malformed template.
        {"z", "\\q\\g<nope>", "abc", 0, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sub(c.pattern, str_value(c.repl), c.subject, c.count), c.expected)
            << c.pattern << " / " << c.repl << " over '" << c.subject << "'";
}

// Numeric references past the group count report "invalid group reference". Signed, empty,
// non-numeric or oversized names inside \g<> report "unknown group name". A \g with no closing >
// reports "missing >".
TEST(PatternSub, TemplateFailures) {
    const std::vector<TemplateCase> cases = {
        {"(a)", "\\10", "a", 0, "Other(\"re.error: invalid group reference 10\")"},
        {"(a)", "\\2", "a", 0, "Other(\"re.error: invalid group reference 2\")"},
        {"(a)", "\\g<2>", "a", 0, "Other(\"re.error: invalid group reference 2\")"},
        {"(a)", "\\g<-1>", "a", 0, "Other(\"re.error: unknown group name '-1'\")"},
        {"(a)", "\\g<+>", "a", 0, "Other(\"re.error: unknown group name '+'\")"},
        {"(a)", "\\g<++1>", "a", 0, "Other(\"re.error: unknown group name '++1'\")"},
        {"(a)", "\\g<>", "a", 0, "Other(\"re.error: unknown group name ''\")"},
        {"(a)", "\\g<nope>", "a", 0, "Other(\"re.error: unknown group name 'nope'\")"},
        {"(a)", "\\g<99999999999999999999>", "a", 0,
         "Other(\"re.error: unknown group name '99999999999999999999'\")"},
        {"(a)", "\\g<1", "a", 0, "Other(\"re.error: missing >\")"},
        {"(a)", "\\g", "a", 0, "Other(\"re.error: missing >\")"},
        {"(a)", "\\q", "a", 0, "Other(\"re.error: bad escape \\\\q\")"},
        // The failure of a later match discards what the earlier ones built.
        {"(a)|(b)", "\\g<3>", "xab", 1, "Other(\"re.error: invalid group reference 3\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sub(c.pattern, str_value(c.repl), c.subject, c.count), c.expected) << c.repl;

    // ">" right after "\g" leaves no room for a name.
    const std::string no_name = sub("(a)", str_value("\\g>"), "a");
    // Only the re.error prefix is checked here, not the rest of the message.
    EXPECT_TRUE(no_name.starts_with("Other(\"re.error: ")) << no_name;
}

// The function is called once per match and its result stands in for the matched text. Spans are
// in characters, not bytes: in "aé" the é is character 1, so it prints as (1, 2) even though it
// takes two bytes.
TEST(PatternSub, FunctionReplacements) {
    // The function sees each match as a Match value.
    const RuntimeValue spans = function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        // Anything but exactly one Match argument makes the replacement fail with a Type error,
        // which sub would return as its text.
        if (args.size() != 1 || !args[0].is(ValueKind::Match)) return type_error("expected one match");
        return match_method(regex_match_of(args[0]), "span", {});
    });
    EXPECT_EQ(sub("a", spans, "xaya"), "x(1, 2)y(3, 4)");
    EXPECT_EQ(sub("é", spans, "aé"), "a(1, 2)");

    const RuntimeValue doubled = function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        // TRY sends a failing group lookup straight out of the function. Group 1 of "(\d+)" always
        // takes part, so the value is a str.
        const RuntimeValue text = TRY(match_group_value(regex_match_of(args[0]), int_value(1)));
        return str_value(text.as_str() + text.as_str());
    });
    EXPECT_EQ(sub("(\\d+)", doubled, "a1b23"), "a11b2323");
    // With count 1 only "1" is doubled, and "23" is left as it was.
    EXPECT_EQ(sub("(\\d+)", doubled, "a1b23", 1), "a11b23");

    // Results other than a str are written in their str form.
    const RuntimeValue five = function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> {
        return int_value(5);
    });
    const RuntimeValue nothing = function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> {
        return none_value();
    });
    // An int result is written as "5" and None as "None".
    EXPECT_EQ(sub("b", five, "abc"), "a5c");
    EXPECT_EQ(sub("b", nothing, "abc"), "aNonec");

    // The counter shows that the first failing call ends the substitution. "abcb" has two matches,
    // yet only one call is made, and the Value error is returned instead of a partial text.
    int calls = 0;
    const RuntimeValue failing = function_value([&calls](std::span<const RuntimeValue>) -> Result<RuntimeValue> {
        ++calls;
        return value_error("no");
    });
    EXPECT_EQ(sub("b", failing, "abcb"), "Value(\"no\")");
    EXPECT_EQ(calls, 1);
}

// A repl that is neither a str nor a function is only refused once a match needs it, so "abc"
// without a "z" comes back unchanged. The subject, by contrast, must be a str.
TEST(PatternSub, ReplacementMustBeAStrOrFunction) {
    EXPECT_EQ(sub("z", int_value(3), "abc"), "abc");
    EXPECT_EQ(sub("b", int_value(3), "abc"), "Type(\"repl must be a str or a function\")");
    EXPECT_EQ(sub("b", none_value(), "abc"), "Type(\"repl must be a str or a function\")");
    const auto p = compiled("b");
    auto r = pattern_sub(*p, str_value("x"), int_value(1));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), (RuntimeError{ErrorKind::Type, "a str is required"}));
}

TEST(TemplateGroupText, GroupsOfOneMatch) {
    const std::string subject = "xaz";
    // Each group entry reads as (took part, start, end), with byte offsets into "xaz". Group 0
    // covers "az" and group 1 covers "a", while group 2 did not take part and so yields "".
    const EngineMatch m{{{true, 1, 3}, {true, 1, 2}, {false, 0, 0}}};
    EXPECT_EQ(template_group_text(2, m, subject, 0).value(), "az");
    EXPECT_EQ(template_group_text(2, m, subject, 1).value(), "a");
    EXPECT_EQ(template_group_text(2, m, subject, 2).value(), "");
    // With 2 as the first argument, index 3 is refused as an invalid group reference.
    auto past = template_group_text(2, m, subject, 3);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error(), (RuntimeError{ErrorKind::Other, "re.error: invalid group reference 3"}));
}

}  // namespace
}  // namespace zv
