// Successive matches, split and findall. Where the rule for successive
// matches makes the engine differ from CPython (an empty match right after a
// non-empty one is skipped over the whole text), the rows say so; the other
// values were computed with CPython 3.11.
#include "support/outcome_text.hpp"
#include "support/regex_patterns.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv::regex_split_findall_test {
namespace {

using zv_test::compiled;
using zv_test::outcome;


TEST(CollectMatches, SuccessiveMatchRule) {
    struct Case {
        std::string pattern;
        std::string subject;
        std::vector<std::pair<std::size_t, std::size_t>> spans;  // bytes
    };
    const std::vector<Case> cases = {
        {"x*", "axb", {{0, 0}, {1, 2}, {3, 3}}},  // the empty match at 2 is skipped
        {"x*", "abc", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"", "é", {{0, 0}, {2, 2}}},  // one character on is two bytes here
        {"\\d+", "a12b345", {{1, 3}, {4, 7}}},
        {"a|", "aab", {{0, 1}, {1, 2}, {3, 3}}},
        {"q", "", {}},
        {"", "", {{0, 0}}},
    };
    for (const auto& c : cases) {
        const auto p = compiled(c.pattern);
        auto got = collect_matches(*p, c.subject);
        ASSERT_TRUE(got) << c.pattern;
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        for (const EngineMatch& m : *got) spans.emplace_back(m.groups[0].start, m.groups[0].end);
        EXPECT_EQ(spans, c.spans) << c.pattern << " over '" << c.subject << "'";
    }
}

TEST(PatternSplit, PiecesAndGroups) {
    struct Case {
        std::string pattern;
        std::string subject;
        std::int64_t maxsplit;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"\\d+", "a1b22c", 0, "['a', 'b', 'c']"},
        {"(\\d)", "a1b22c", 1, "['a', '1', 'b22c']"},
        {"(\\d)", "a1b22c", 0, "['a', '1', 'b', '2', '', '2', 'c']"},
        {"(\\d)", "a1b22c", -1, "['a', '1', 'b', '2', '', '2', 'c']"},
        {"(\\d)", "a1b22c", 10, "['a', '1', 'b', '2', '', '2', 'c']"},
        {"(a)|b", "xbyaz", 0, "['x', None, 'y', 'a', 'z']"},
        {"(a)(b)?", "xabyaz", 0, "['x', 'a', 'b', 'y', 'a', None, 'z']"},
        {",", "", 0, "['']"},
        {",", "a,", 0, "['a', '']"},
        {"é", "aébéc", 1, "['a', 'béc']"},
        // Empty matches split too; CPython would also split at the empty
        // match right after x ('', 'a', '', 'b', 'c', '').
        {"x*", "axbc", 0, "['', 'a', 'b', 'c', '']"},
        {"\\s*", "a b", 0, "['', 'a', 'b', '']"},
    };
    for (const auto& c : cases) {
        const auto p = compiled(c.pattern);
        EXPECT_EQ(outcome(pattern_split(*p, str_value(c.subject), c.maxsplit)), c.expected)
            << c.pattern << " over '" << c.subject << "'";
    }
}

TEST(PatternFindall, ItemsByGroupCount) {
    struct Case {
        std::string pattern;
        std::string subject;
        std::int64_t pos;
        std::optional<std::int64_t> endpos;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"(a)(b)?", "aab", 0, std::nullopt, "[('a', ''), ('a', 'b')]"},
        {"a", "xyz", 0, std::nullopt, "[]"},
        {"(a)|b", "ab", 0, std::nullopt, "['a', '']"},
        {"\\d+", "a12b345", 2, std::nullopt, "['2', '345']"},
        {"\\d+", "a12b345", 2, 5, "['2', '3']"},
        {"\\d+", "a12b345", -3, 100, "['12', '345']"},
        {"(?<=a)b", "abab", 1, std::nullopt, "['b', 'b']"},
        {"\\w+", "é b", 1, std::nullopt, "['b']"},
        {"[^\\W\\d]+", "ab1_c", 0, std::nullopt, "['ab', '_c']"},
        {"(?m)^a", "a\na", 0, std::nullopt, "['a', 'a']"},
        {"a$", "a\na\n", 0, std::nullopt, "['a']"},
        // Over the whole text the empty match right after x is skipped
        // (CPython: ['', 'x', '', '']); within a window it stays.
        {"x*", "axb", 0, std::nullopt, "['', 'x', '']"},
        {"x*", "axb", 1, std::nullopt, "['x', '', '']"},
        {"x*", "axb", 0, 3, "['', 'x', '']"},
        {"x*", "axb", 0, 2, "['', 'x', '']"},
        // An end before the start gives nothing, as in CPython.
        {"x*", "axb", 2, 1, "[]"},
        {"", "abc", 3, 0, "[]"},
        {"", "abc", 2, 2, "['']"},
    };
    for (const auto& c : cases) {
        const auto p = compiled(c.pattern);
        EXPECT_EQ(outcome(pattern_findall(*p, str_value(c.subject), c.pos, c.endpos)), c.expected)
            << c.pattern << " over '" << c.subject << "' from " << c.pos;
    }
}

TEST(PatternSplitFindall, SubjectMustBeAStr) {
    const auto p = compiled("a");
    EXPECT_EQ(outcome(pattern_split(*p, none_value(), 0)), "Type(\"a str is required\")");
    EXPECT_EQ(outcome(pattern_findall(*p, list_value({}))), "Type(\"a str is required\")");
}

}  // namespace
}  // namespace zv
