// The two backtracking limits: a runaway match fails with the limit's
// description in bounded time, the failure reaches every operation that
// matches, and the thread keeps working afterwards.
#include "support/regex_patterns.hpp"

#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

namespace zv::regex_limits_test {
namespace {

using zv_test::compiled;

const std::string kBacktrackFailure =
    "re.error: Error executing regex: Max limit for backtracking count exceeded";
const std::string kStackFailure = "re.error: Error executing regex: Max stack size exceeded for backtracking";

void expect_failure(const Result<RuntimeValue>& r, const std::string& message, const char* what) {
    ASSERT_FALSE(r) << what << " gave " << value_repr(*r);
    EXPECT_EQ(r.error(), (RuntimeError{ErrorKind::Other, message})) << what;
}

TEST(RegexLimits, CatastrophicBacktrackingFailsEverywhere) {
    // The 'b' at the end keeps the engine from giving up before it starts.
    const auto p = compiled("(a*)*b");
    const RuntimeValue subject = str_value(std::string(30, 'a') + "cb");
    expect_failure(pattern_match(*p, MatchMode::Search, subject), kBacktrackFailure, "search");
    expect_failure(pattern_match(*p, MatchMode::Match, subject), kBacktrackFailure, "match");
    expect_failure(pattern_match(*p, MatchMode::FullMatch, subject, 1), kBacktrackFailure, "fullmatch from 1");
    expect_failure(pattern_findall(*p, subject), kBacktrackFailure, "findall");
    expect_failure(pattern_findall(*p, subject, 1, 40), kBacktrackFailure, "findall in a window");
    expect_failure(pattern_split(*p, subject, 0), kBacktrackFailure, "split");
    expect_failure(pattern_sub(*p, str_value("-"), subject, 1), kBacktrackFailure, "sub");
    auto all = collect_matches(*p, subject.as_str());
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error().message, kBacktrackFailure);

    // The limit is per attempt: a short run of the same shape still matches,
    // and the thread goes on working.
    auto small = pattern_match(*p, MatchMode::Search, str_value("aaab"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->kind(), ValueKind::Match);
}

TEST(RegexLimits, FailureAfterTheLastUsedMatchStillFails) {
    // split with maxsplit 1 and sub with count 1 find every match first.
    const auto p = compiled("x|(a*)*b");
    const RuntimeValue subject = str_value("x" + std::string(30, 'a') + "cb");
    expect_failure(pattern_split(*p, subject, 1), kBacktrackFailure, "split");
    expect_failure(pattern_sub(*p, str_value("-"), subject, 1), kBacktrackFailure, "sub");
}

TEST(RegexLimits, SubstitutionFindsEveryMatchBeforeReplacing) {
    // The "x" matches first; the engine fails only later in the subject. That
    // failure is the answer, ahead of what the replacement of the "x" would
    // have reported, and no function replacement is called at all.
    const auto p = compiled("x|(a*)*b");
    const RuntimeValue subject = str_value("x" + std::string(30, 'a') + "cb");
    int calls = 0;
    const RuntimeValue counted = function_value([&calls](std::span<const RuntimeValue>) -> Result<RuntimeValue> {
        ++calls;
        return str_value("-");
    });
    const struct {
        const char* what;
        RuntimeValue repl;
    } cases[] = {
        {"malformed template", str_value("\\q")},
        {"repl of a wrong kind", int_value(5)},
        {"function", counted},
    };
    for (const auto& c : cases) {
        for (const std::int64_t count : {0, 1}) {
            SCOPED_TRACE(count);
            expect_failure(pattern_sub(*p, c.repl, subject, count), kBacktrackFailure, c.what);
        }
    }
    EXPECT_EQ(calls, 0);
}

TEST(RegexLimits, HeavyBacktrackingAtEveryPositionExhaustsTheCallBudget) {
    // Each run of 16 a's costs about 2^16 steps at its first positions, below
    // the attempt limit; the empty alternative then matches, so the scan goes
    // on position after position. The call as a whole runs out of steps.
    const auto p = compiled("(?:a+)+b|");
    std::string text;
    for (int i = 0; i < 200; ++i) text += std::string(16, 'a') + "-";
    const RuntimeValue subject = str_value(text);
    expect_failure(pattern_findall(*p, subject), kBacktrackFailure, "findall");
    expect_failure(pattern_split(*p, subject, 0), kBacktrackFailure, "split");
    expect_failure(pattern_sub(*p, str_value("-"), subject, 0), kBacktrackFailure, "sub");
    // One search stops at the first position's empty match.
    auto first = pattern_match(*p, MatchMode::Search, subject);
    ASSERT_TRUE(first);
    EXPECT_EQ(value_repr(*first), "<re.Match object; span=(0, 0), match=''>");
}

TEST(RegexLimits, WorkTheStepsDoNotCountStillEndsTheCall) {
    // The engine makes the second repeat possessive and scans it without
    // counting a step, so each counted step of the first repeat rescans the
    // rest of the subject; look-aheads and written possessives scan the same
    // way. These ran for seconds (the cube of the length) and then answered.
    const struct {
        const char* pattern;
        std::size_t length;
    } cases[] = {
        {"\\w*\\w*!|z", 1500},        {"\\w*\\w*!|z", 2000},       {"\\w*\\w*!|z", 4000},
        {"\\w*\\w*!|z", 65536},       {"a*a*c|z", 4000},           {"\\w*?\\w*?!|z", 1000},
        {"\\w*\\w*+!|z", 2000},       {"(?:(?=\\w*)a)*!|z", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " over " + std::to_string(c.length) + " a");
        const auto p = compiled(c.pattern);
        const RuntimeValue subject = str_value(std::string(c.length, 'a'));
        expect_failure(pattern_match(*p, MatchMode::Search, subject), kBacktrackFailure, "search");
        expect_failure(pattern_findall(*p, subject), kBacktrackFailure, "findall");
        expect_failure(pattern_split(*p, subject, 0), kBacktrackFailure, "split");
        expect_failure(pattern_sub(*p, str_value("-"), subject, 0), kBacktrackFailure, "sub");
    }
    // The same patterns over short subjects answer as Python does.
    auto found = pattern_findall(*compiled("\\w*\\w*!|z"), str_value("ab! z cd"));
    ASSERT_TRUE(found);
    EXPECT_EQ(value_repr(*found), "['ab!', 'z']");
    auto lazy = pattern_match(*compiled("\\w*?\\w*?!|z"), MatchMode::Search, str_value(std::string(200, 'a') + "!"));
    ASSERT_TRUE(lazy);
    EXPECT_TRUE(value_repr(*lazy).starts_with("<re.Match object; span=(0, 201), match='aaa")) << value_repr(*lazy);
}

TEST(RegexLimits, OrdinaryScansOfLongSubjectsStayWithinTheCallBudget) {
    // Cheap positions are never counted, however many there are.
    std::string words;
    for (int i = 0; i < 20000; ++i) words += "word ";
    auto all = pattern_findall(*compiled("\\w+"), str_value(words));
    ASSERT_TRUE(all);
    EXPECT_EQ(value_repr(*value_len(*all)), "20000");
    const RuntimeValue haystack = str_value(std::string(1'000'000, 'x') + "needle");
    auto needle = pattern_match(*compiled("ne+dle"), MatchMode::Search, haystack);
    ASSERT_TRUE(needle);
    EXPECT_EQ(value_repr(*needle), "<re.Match object; span=(1000000, 1000006), match='needle'>");
    // Positions that need thousands of steps each, a few dozen times over.
    std::string runs;
    for (int i = 0; i < 40; ++i) runs += std::string(12, 'a') + "b-";
    auto costly = pattern_findall(*compiled("(?:a+)+b"), str_value(runs));
    ASSERT_TRUE(costly);
    EXPECT_EQ(value_repr(*value_len(*costly)), "40");
    // A subject that is not valid UTF-8 still matches around the bad byte.
    auto around = pattern_findall(*compiled("\\w+"), str_value(std::string("ab\xff" "cd")));
    ASSERT_TRUE(around);
    EXPECT_EQ(value_repr(*around), "['ab', 'cd']");
}

TEST(RegexLimits, DeepBacktrackingStackFails) {
    // Every repetition of the group keeps a backtracking entry; with many
    // groups each entry is large, so the stack runs out long before the step
    // limit.
    std::string groups;
    for (int i = 0; i < 200; ++i) groups += "(x)";
    const auto p = compiled("(?:" + groups + "|a)*$");
    const RuntimeValue subject = str_value(std::string(50000, 'a'));
    expect_failure(pattern_match(*p, MatchMode::Search, subject), kStackFailure, "search");
    // One frame per character runs out too, in every operation, long before
    // the call's time would.
    const auto per_character = compiled("(?:a|b)*!|z");
    const RuntimeValue long_run = str_value(std::string(65536, 'a'));
    expect_failure(pattern_match(*per_character, MatchMode::Search, long_run), kStackFailure, "search");
    expect_failure(pattern_findall(*per_character, long_run), kStackFailure, "findall");
    expect_failure(pattern_sub(*per_character, str_value("-"), long_run, 0), kStackFailure, "sub");
    // A subject that needs little stack matches.
    auto small = pattern_match(*p, MatchMode::FullMatch, str_value("aaaa"));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->kind(), ValueKind::Match);
}

}  // namespace
}  // namespace zv
