/*
 * Checks how RuntimeError values print, how TRY forwards a failure, and how the per-thread work
 * budget counts steps. Each budget test sets a limit a few steps above work_counter(), takes steps
 * until one fails with Unsupported "work limit", then restores UINT64_MAX and reads
 * take_work_limit_hit, which is true once after a hit and false after that. Restoring the limit
 * matters because it is per-thread state that later tests on the same thread would otherwise
 * inherit.
 */
#include <zv/py/work_budget.hpp>
#include <zv/base/result.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace runtime_error_test {

using namespace zv;

TEST(RuntimeErrorText, KindNameAndEscapedMessage) {
    struct Case {
        RuntimeError error;
        std::string text;
    };
    const Case cases[] = {
        {{ErrorKind::ZeroDivision, ""}, "ZeroDivision"},
        {{ErrorKind::Overflow, ""}, "Overflow"},
        {{ErrorKind::Index, ""}, "Index"},
        {{ErrorKind::Type, "a number is required"}, "Type(\"a number is required\")"},
        {{ErrorKind::Value, "say \"hi\""}, "Value(\"say \\\"hi\\\"\")"},
        {{ErrorKind::Key, "'a\\b'"}, "Key(\"'a\\\\b'\")"},
        {{ErrorKind::Other, "a\nb\rc\td"}, "Other(\"a\\nb\\rc\\td\")"},
        {{ErrorKind::Unsupported, std::string("x\x1b" "y\x7f")}, "Unsupported(\"x\\u{1b}y\\u{7f}\")"},
        {{ErrorKind::Value, "\xc2\x85 and \xc3\xa9"}, "Value(\"\\u{85} and \xc3\xa9\")"},
        {{ErrorKind::Value, ""}, "Value(\"\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_runtime_error(c.error), c.text);
}

TEST(RuntimeErrorText, KindsWithoutMessageDropIt) {
    auto e = fail(ErrorKind::ZeroDivision, "ignored");
    EXPECT_TRUE(e.error().message.empty());
    EXPECT_EQ(static_cast<int>(ErrorKind::Other), 7);
    EXPECT_EQ(static_cast<int>(ErrorKind::Value), 0);
}

namespace {

// quarter_of(6) halves to 3, then half_of(3) fails with Value "odd", and TRY returns that error
// unchanged.
Result<int> half_of(int n) {
    if (n % 2) return value_error("odd");
    return n / 2;
}

Result<int> quarter_of(int n) {
    const int h = TRY(half_of(n));
    return TRY(half_of(h));
}

}  // namespace

TEST(RuntimeErrorText, TryPassesTheErrorUpUnchanged) {
    EXPECT_EQ(*quarter_of(8), 2);
    ASSERT_FALSE(quarter_of(6).has_value());
    EXPECT_EQ(quarter_of(6).error(), (RuntimeError{ErrorKind::Value, "odd"}));
}

TEST(WorkBudget, LimitFailsTheStepPastIt) {
    const std::uint64_t c0 = work_counter();
    // Two steps reach c0+2, and the third fails but still moves the counter to c0+3.
    set_work_limit(c0 + 2);
    EXPECT_TRUE(work_step().has_value());
    EXPECT_TRUE(work_step().has_value());
    const auto third = work_step();
    ASSERT_FALSE(third.has_value());
    EXPECT_EQ(third.error(), (RuntimeError{ErrorKind::Unsupported, "work limit"}));
    EXPECT_EQ(work_counter(), c0 + 3);  // the failed step still counts
    set_work_limit(UINT64_MAX);
    EXPECT_TRUE(take_work_limit_hit());
    EXPECT_FALSE(take_work_limit_hit());
    EXPECT_TRUE(work_step().has_value());
}

// Steps counted at once count as the same single steps would.
TEST(WorkBudget, StepsAtOnceCountAsSingleSteps) {
    const std::uint64_t c0 = work_counter();
    set_work_limit(c0 + 5);
    EXPECT_TRUE(work_steps(0).has_value());
    // The steps 0+3+2 fit the limit of c0+5 exactly. Once past it, each call counts only its first
    // failing step, reaching c0+6 and then c0+7. With the limit raised to c0+10, work_steps(5)
    // takes three steps to reach c0+10, and its fourth fails and counts, giving c0+11.
    EXPECT_TRUE(work_steps(3).has_value());
    EXPECT_TRUE(work_steps(2).has_value());
    EXPECT_EQ(work_counter(), c0 + 5);
    // Past the limit only the first failing step counts.
    const auto past = work_steps(4);
    ASSERT_FALSE(past.has_value());
    EXPECT_EQ(past.error(), (RuntimeError{ErrorKind::Unsupported, "work limit"}));
    EXPECT_EQ(work_counter(), c0 + 6);
    EXPECT_FALSE(work_steps(1).has_value());
    EXPECT_EQ(work_counter(), c0 + 7);
    set_work_limit(c0 + 10);
    EXPECT_FALSE(work_steps(5).has_value());
    EXPECT_EQ(work_counter(), c0 + 11);
    set_work_limit(UINT64_MAX);
    EXPECT_TRUE(take_work_limit_hit());
    EXPECT_TRUE(work_steps(1000).has_value());
    EXPECT_EQ(work_counter(), c0 + 1011);
}

TEST(WorkBudget, ManyStepsCountLikeOneStepEach) {
    const std::uint64_t c0 = work_counter();
    EXPECT_TRUE(work_steps(0).has_value());
    EXPECT_TRUE(work_steps(5).has_value());
    EXPECT_EQ(work_counter(), c0 + 5);
    // Four steps fit below the limit; the fifth fails and counts, the rest
    // are never taken.
    set_work_limit(c0 + 9);
    const auto past = work_steps(7);
    ASSERT_FALSE(past.has_value());
    EXPECT_EQ(past.error(), (RuntimeError{ErrorKind::Unsupported, "work limit"}));
    EXPECT_EQ(work_counter(), c0 + 10);
    EXPECT_TRUE(take_work_limit_hit());
    // From c0+10, two steps reach the new limit of c0+12, and the next single step fails at c0+13.
    set_work_limit(c0 + 12);
    EXPECT_TRUE(work_steps(2).has_value());
    EXPECT_FALSE(work_steps(1).has_value());
    EXPECT_EQ(work_counter(), c0 + 13);
    set_work_limit(UINT64_MAX);
    EXPECT_TRUE(take_work_limit_hit());
    EXPECT_TRUE(work_steps(1000).has_value());
}

TEST(WorkBudget, EachThreadCountsItsOwnSteps) {
    // The worker keeps its own counter and limit: its first step succeeds and its counter reads 1.
    // The main thread never stepped, so no hit is recorded here.
    set_work_limit(work_counter());  // the next step here would fail
    std::uint64_t other_counter = 0;
    bool other_ok = false;
    std::thread worker([&] {
        other_ok = work_step().has_value();
        other_counter = work_counter();
    });
    worker.join();
    EXPECT_TRUE(other_ok);
    EXPECT_EQ(other_counter, 1u);
    set_work_limit(UINT64_MAX);
    EXPECT_FALSE(take_work_limit_hit());
}

}  // namespace runtime_error_test
