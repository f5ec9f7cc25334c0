// The linear-model kernels called directly: the exact Gauss-Jordan solver and
// normal equations, the float solver of the Newton steps, the logistic
// objective, and the shared linear-model check with its exact squared-loss
// gradient. Exact results are compared by their repr, so that a Fraction that
// is merely close (or a Float where a Fraction belongs) fails.
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/outcome_text.hpp"
#include "support/special_numbers.hpp"

#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/linear_model_checks.hpp>
#include <orbista/procedures/linear_models/logistic_newton.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace linear_algebra_kernels_test {

namespace {

using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::outcome;
using zv_test::rows;

RuntimeValue int_rows(std::initializer_list<std::initializer_list<std::int64_t>> rows) {
    std::vector<RuntimeValue> lists;
    for (const auto& row : rows) lists.push_back(ints(row));
    return zv::list_value(std::move(lists));
}

const std::string kSingular = R"x(Value("the linear system is singular (the columns are linearly dependent)"))x";

TEST(ExactLinearSolver, SolvesExactlyOrRejectsASingularSystem) {
    const double tiny = std::ldexp(1.0, -52);
    const struct {
        RuntimeValue A, b;
        std::string expected;
    } cases[] = {
        {int_rows({{2, 1}, {1, 3}}), ints({3, 5}), "[Fraction(4, 5), Fraction(7, 5)]"},
        // A zero on the diagonal is passed by exchanging rows.
        {int_rows({{0, 1}, {1, 0}}), ints({2, 3}), "[Fraction(3, 1), Fraction(2, 1)]"},
        {int_rows({{1, 2}, {2, 4}}), ints({1, 2}), kSingular},
        {int_rows({{1, 2}, {2, 4}}), ints({1, 7}), kSingular},
        // Nearly singular is still regular when nothing rounds.
        {rows({{1, 1}, {1, 1 + tiny}}), floats({2, 2}), "[Fraction(2, 1), Fraction(0, 1)]"},
        // A float enters at its exact binary value.
        {rows({{1}}), floats({0.1}), "[Fraction(3602879701896397, 36028797018963968)]"},
        {zv::list_value({}), zv::list_value({}), "[]"},
        {int_rows({{0, 0, 1}, {0, 2, 0}, {3, 0, 0}}), ints({1, 2, 3}), "[Fraction(1, 1), Fraction(1, 1), Fraction(1, 1)]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(orbista::solve_linear_system(c.A, c.b)), c.expected) << zv::value_repr(c.A);
    }
}

// The elimination counts the work of Gauss-Jordan on Fractions: per other
// row with a non-zero entry in the column a division, and a product and a
// difference per entry from the column on; a division per component.
TEST(ExactLinearSolver, CountsTheWorkOfEliminationOnFractions) {
    const struct {
        RuntimeValue A, b;
        std::uint64_t steps;
    } cases[] = {
        {int_rows({{2, 1}, {1, 3}}), ints({3, 5}), 7 + 5 + 2},
        // Exchanged rows leave nothing to eliminate.
        {int_rows({{0, 1}, {1, 0}}), ints({2, 3}), 2},
        {int_rows({{1, 2, 0}, {0, 1, 4}, {2, 0, 1}}), ints({1, 2, 3}), 9 + (7 + 7) + (5 + 5) + 3},
        // Singular at the second column: the first column's work only.
        {int_rows({{1, 2}, {2, 4}}), ints({1, 2}), 7},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = zv::work_counter();
        (void)orbista::solve_linear_system(c.A, c.b);
        EXPECT_EQ(zv::work_counter() - before, c.steps) << zv::value_repr(c.A);
    }
}

TEST(ExactLinearSolver, LeavesItsArgumentsUnchangedAndReportsContractBreaches) {
    const RuntimeValue A = int_rows({{0, 1}, {1, 0}});
    const RuntimeValue b = ints({2, 3});
    ASSERT_TRUE(orbista::solve_linear_system(A, b).has_value());
    // Solved twice from the same matrix: callers rely on that.
    EXPECT_EQ(outcome(orbista::solve_linear_system(A, b)), "[Fraction(3, 1), Fraction(2, 1)]");
    EXPECT_EQ(zv::value_repr(A), "[[0, 1], [1, 0]]");
    EXPECT_EQ(zv::value_repr(b), "[2, 3]");

    // A short right-hand side or a ragged row is the runtime's error, not a
    // rejection and never a read past the end.
    const auto short_b = orbista::solve_linear_system(A, ints({2}));
    ASSERT_FALSE(short_b.has_value());
    EXPECT_EQ(short_b.error().kind, zv::ErrorKind::Index);
    const auto ragged = orbista::solve_linear_system(zv::list_value({ints({1, 2}), ints({1})}), ints({1, 2}));
    ASSERT_FALSE(ragged.has_value());
    EXPECT_NE(ragged.error().kind, zv::ErrorKind::Value);
}

// The runtime's sum() of its products: the oracle of the exact sums.
zv::Result<RuntimeValue> runtime_dot(const std::vector<RuntimeValue>& a, const std::vector<RuntimeValue>& b) {
    std::vector<RuntimeValue> products;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) products.push_back(TRY(zv::value_mul(a[i], b[i])));
    return zv::value_sum(zv::list_value(std::move(products)));
}

RuntimeValue fraction(std::int64_t n, std::int64_t d) {
    return zv::fraction_value(zv::rational_from_ints(n, static_cast<std::uint64_t>(d)));
}

TEST(ExactSums, EqualTheRuntimesSumOfProductsInValueKindAndWork) {
    const RuntimeValue big = zv::int_value_from_bigint(zv::BigInteger(1) << 80);
    const double tenth = 0.1;
    const struct {
        const char* label;
        std::vector<RuntimeValue> a, b;
    } cases[] = {
        {"empty", {}, {}},
        {"ints stay an Int", {zv::int_value(3), zv::int_value(-4)}, {zv::int_value(5), zv::int_value(6)}},
        {"beyond 64 bits", {big, big}, {big, zv::int_value(-1)}},
        {"a Fraction makes the sum one, even when whole", {zv::int_value(2), fraction(1, 2)}, {zv::int_value(3), zv::int_value(2)}},
        {"binary fractions", {fraction(3, 8), fraction(-5, 1024), fraction(7, 2)}, {fraction(1, 4), fraction(3, 2), fraction(5, 16)}},
        // Odd parts that divide one another, and then ones that do not (the
        // pairwise road).
        {"a common odd part", {fraction(1, 3), fraction(1, 6), fraction(1, 12), fraction(2, 9)}, {zv::int_value(1), fraction(1, 2), zv::int_value(3), fraction(3, 4)}},
        {"unrelated denominators", {fraction(1, 3), fraction(1, 5), fraction(1, 7), fraction(-2, 11), fraction(4, 13)}, {fraction(1, 2), zv::int_value(1), fraction(3, 7), zv::int_value(1), fraction(1, 3)}},
        {"exact binary values", {*zv::value_fraction(zv::float_value(tenth)), *zv::value_fraction(zv::float_value(0.2))}, {*zv::value_fraction(zv::float_value(0.3)), fraction(-1, 3)}},
        // Shorter b: the pairs stop with it.
        {"pairs up to the shorter", {zv::int_value(1), zv::int_value(2), zv::int_value(3)}, {fraction(1, 2), fraction(1, 3)}},
        // Floats and Bools take the runtime's own road.
        {"floats", {zv::float_value(0.1), zv::float_value(1e100), zv::float_value(-1e100)}, {zv::int_value(1), zv::float_value(1.0), zv::int_value(1)}},
        {"bools", {zv::bool_value(true), zv::bool_value(true)}, {zv::int_value(2), fraction(1, 3)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        const auto expected = runtime_dot(c.a, c.b);
        const std::uint64_t runtime_steps = zv::work_counter() - before;
        const auto got = orbista::exact_sums::dot(c.a, c.b);
        EXPECT_EQ(zv::work_counter() - before - runtime_steps, runtime_steps);
        EXPECT_EQ(outcome(got), outcome(expected));

        const std::uint64_t start = zv::work_counter();
        const auto sum_expected = zv::value_sum(zv::list_value(c.a));
        const std::uint64_t sum_steps = zv::work_counter() - start;
        EXPECT_EQ(outcome(orbista::exact_sums::total(c.a)), outcome(sum_expected));
        EXPECT_EQ(zv::work_counter() - start - sum_steps, sum_steps);

        std::vector<RuntimeValue> triple_products;
        for (std::size_t i = 0; i < c.a.size() && i < c.b.size(); ++i) {
            triple_products.push_back(*zv::value_mul(*zv::value_mul(c.a[i], c.b[i]), c.b[i]));
        }
        EXPECT_EQ(outcome(orbista::exact_sums::dot3(c.a, c.b, c.b)), outcome(zv::value_sum(zv::list_value(triple_products))));
    }
}

TEST(ExactSums, StopAtTheWorkLimitAsTheRuntimeWould) {
    const std::vector<RuntimeValue> a = {fraction(1, 3), fraction(1, 5), fraction(1, 7)};
    const std::uint64_t start = zv::work_counter();
    zv::set_work_limit(start + 5);
    const auto limited = orbista::exact_sums::dot(a, a);
    zv::set_work_limit(std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(zv::take_work_limit_hit());
    EXPECT_EQ(outcome(limited), R"(Unsupported("work limit"))");
    EXPECT_EQ(zv::work_counter(), start + 6);
}

TEST(NormalEquations, FitsLeastSquaresWithAnInterceptExactly) {
    const struct {
        RuntimeValue X, y;
        std::string expected;
    } cases[] = {
        {rows({{1}, {2}, {3}}), floats({2, 4, 6}), "([Fraction(2, 1)], Fraction(0, 1))"},
        // The exact binary value of 0.1 for both the weight and the intercept.
        {rows({{0}, {1}}), floats({0.1, 0.2}),
         "([Fraction(3602879701896397, 36028797018963968)], Fraction(3602879701896397, 36028797018963968))"},
        // y = 1 + 2·x1 − x2 on four points.
        {rows({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), floats({1, 3, 0, 2}), "([Fraction(2, 1), Fraction(-1, 1)], Fraction(1, 1))"},
        // A constant column repeats the intercept; too few rows; equal columns.
        {rows({{5}, {5}, {5}}), floats({1, 2, 3}), kSingular},
        {rows({{1, 2}, {3, 5}}), floats({1, 2}), kSingular},
        {rows({{1, 1}, {2, 2}, {3, 3}, {4, 4}}), floats({1, 2, 3, 5}), kSingular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(orbista::normal_equations(c.X, c.y)), c.expected) << zv::value_repr(c.X);
    }
    const auto empty = orbista::normal_equations(zv::list_value({}), zv::list_value({}));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, zv::ErrorKind::Index);
}

TEST(FloatLinearSolver, PivotsOnTheLargestMagnitudeWithARelativeThreshold) {
    const struct {
        RuntimeValue A, rhs;
        std::string expected;
    } cases[] = {
        {rows({{2, 1}, {1, 3}}), floats({3, 5}), "[0.8, 1.4]"},
        {rows({{0, 1}, {1, 0}}), floats({2, 3}), "[3.0, 2.0]"},
        {rows({{1, 2}, {2, 4}}), floats({1, 2}), kSingular},
        {rows({{0, 0}, {0, 0}}), floats({1, 2}), kSingular},
        // The threshold follows the largest entry, so a uniformly tiny matrix
        // is regular.
        {rows({{1e-20, 0}, {0, 1e-20}}), floats({1, 2}), "[1e+20, 2e+20]"},
        // Of two pivots of equal magnitude the upper one stays: swapping
        // would give 0.05384615384615393 for the first component.
        {rows({{1, 0.3}, {-1, 2.3}}), floats({0.1, 0.3}), "[0.05384615384615384, 0.15384615384615388]"},
        {rows({{4}}), floats({2}), "[0.5]"},
        {rows({{3, 2, -1}, {2, -2, 4}, {-1, 0.5, -1}}), floats({1, -2, 0}), "[1.0, -1.9999999999999996, -1.9999999999999993]"},
        // Relative to the largest entry 1e12, a pivot of 1 is below 1e-12 of it.
        {rows({{1e12, 0}, {0, 0.5}}), floats({1, 1}), kSingular},
        // A pivot of exactly 1e-12 times the largest entry is used; the next
        // double below it is not.
        {rows({{1, 0}, {0, 1e-12}}), floats({1, 1}), "[1.0, 1000000000000.0]"},
        {rows({{2, 0}, {0, 2e-12}}), floats({1, 3}), "[0.5, 1500000000000.0]"},
        {rows({{1, 0}, {0, 9.999999999999998e-13}}), floats({1, 1}), kSingular},
        {rows({{2, 0}, {0, 1.9999999999999996e-12}}), floats({1, 3}), kSingular},
        // A NaN pivot is no pivot.
        {rows({{kNaN, 1}, {1, 1}}), floats({1, 1}), kSingular},
        {zv::list_value({}), zv::list_value({}), "[]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(orbista::solve_float_system(c.A, c.rhs)), c.expected) << zv::value_repr(c.A);
    }
    const RuntimeValue A = rows({{0, 1}, {1, 0}});
    ASSERT_TRUE(orbista::solve_float_system(A, floats({2, 3})).has_value());
    EXPECT_EQ(zv::value_repr(A), "[[0.0, 1.0], [1.0, 0.0]]");
}

// The work the float solve counts, one step per comparison, product,
// difference and quotient of the runtime's Floats, up to a refusal or a
// division by a zero pivot (which fails as the runtime's division does).
TEST(FloatLinearSolver, CountsTheWorkOfTheRuntimesFloats) {
    const struct {
        RuntimeValue A, rhs;
        std::string expected;
        std::uint64_t steps;
    } cases[] = {
        {rows({{2, 1}, {1, 3}}), floats({3, 5}), "[0.8, 1.4]", 19},
        {rows({{1, 2}, {2, 4}}), floats({1, 2}), "Value(\"the linear system is singular (the columns are linearly dependent)\")", 14},
        {rows({{0, 1}, {1, 0}}), floats({2, 3}), "[3.0, 2.0]", 13},
        {rows({{3, 2, -1}, {2, -2, 4}, {-1, 0.5, -1}}), floats({1, -2, 0}), "[1.0, -1.9999999999999996, -1.9999999999999993]", 49},
        {rows({{4, 0, 0}, {0, 2, 0}, {0, 0, 1}}), floats({1, 1, 1}), "[0.25, 0.5, 1.0]", 27},
        {rows({{kNaN, 1}, {1, 1}}), floats({1, 1}), "Value(\"the linear system is singular (the columns are linearly dependent)\")", 6},
        {rows({{1e-320, 0}, {0, 0}}), floats({1, 1}), "ZeroDivision", 10},
        {rows({{1, 1}, {1, 1}}), floats({1e308, -1e308}), "Value(\"the linear system is singular (the columns are linearly dependent)\")", 14},
        {rows({{1, 1e308}, {0, 1}}), floats({1e308, 1e308}), "Value(\"the linear system is singular (the columns are linearly dependent)\")", 6},
        {zv::list_value({}), zv::list_value({}), "[]", 1},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = zv::work_counter();
        EXPECT_EQ(outcome(orbista::solve_float_system(c.A, c.rhs)), c.expected) << zv::value_repr(c.A);
        EXPECT_EQ(zv::work_counter() - before, c.steps) << zv::value_repr(c.A);
    }
}

TEST(LogisticObjective, AddsTheUnscaledPenaltyToTheScaledLossWithoutOverflow) {
    const struct {
        RuntimeValue X, y, w;
        double b, C;
        std::string expected;
    } cases[] = {
        {rows({{0}}), floats({1}), floats({0}), 0.0, 1.0, "0.6931471805599453"},
        // Every score 0: eight times log 2.
        {rows({{0.5}, {1}, {1.5}, {2}, {2.5}, {3}, {3.5}, {4}}), floats({0, 0, 1, 0, 1, 0, 1, 1}), floats({0}), 0.0,
         1.0, "5.545177444479562"},
        // A score of 1000: no loss for label 1, 1000 for label 0, no overflow.
        {rows({{1000}}), floats({1}), floats({1}), 0.0, 1.0, "0.5"},
        {rows({{1000}}), floats({0}), floats({1}), 0.0, 1.0, "1000.5"},
        // C scales the loss only: 12.5 + 2·log 2.
        {rows({{0, 0}}), floats({1}), floats({3, 4}), 0.0, 2.0, "13.88629436111989"},
        {rows({{1, -1}, {2, 0.5}}), floats({1, 0}), floats({0.3, -0.2}), 0.1, 2.5, "3.7524397524294275"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(orbista::logistic_objective(c.X, c.y, c.w, zv::float_value(c.b), zv::float_value(c.C))),
                  c.expected)
            << zv::value_repr(c.X) << " w " << zv::value_repr(c.w);
    }
}

TEST(LinearModelCheck, ReturnsFloatListsOrTheFirstFailingCheck) {
    const RuntimeValue X = int_rows({{1, 2}, {3, 4}, {5, 6}});
    const RuntimeValue y = ints({1, 2, 3});
    const RuntimeValue w = floats({0.1, 0.2});
    EXPECT_EQ(outcome(orbista::linear_model_check(X, y, w, zv::int_value(0))),
              "([[1.0, 2.0], [3.0, 4.0], [5.0, 6.0]], [1.0, 2.0, 3.0], [0.1, 0.2])");

    const struct {
        RuntimeValue X, y, w, b;
        const char* message;
    } cases[] = {
        {zv::list_value({}), y, w, zv::float_value(0), "X needs at least 1 rows"},
        {zv::list_value({zv::list_value({})}), y, w, zv::float_value(0), "X needs at least 1 columns"},
        {zv::list_value({ints({1, 2}), ints({3})}), y, w, zv::float_value(0), "X must be rectangular"},
        // A bad entry of X is reported before a length mismatch of y.
        {rows({{1, 2}, {kInf, 4}, {5, 6}}), ints({1, 2}), w, zv::float_value(0), "every entry of X must be a finite number"},
        {X, zv::list_value({}), w, zv::float_value(0), "y needs at least 1 values"},
        {X, floats({1, kInf, 3}), w, zv::float_value(0), "every value in y must be a finite number"},
        {X, y, zv::str_value("w"), zv::float_value(0), "w needs at least 1 values"},
        {X, y, zv::list_value({zv::bool_value(true), zv::float_value(1)}), zv::float_value(0),
         "every value in w must be a finite number"},
        {X, ints({1, 2}), w, zv::float_value(0), "y needs one value per row of X"},
        {int_rows({{1, 2}, {3, 4}}), ints({1, 2}), floats({0.1}), zv::float_value(0), "w needs one weight per column of X"},
        {X, y, w, zv::float_value(std::numeric_limits<double>::quiet_NaN()), "b must be a finite number"},
        {X, y, w, zv::float_value(-kInf), "b must be a finite number"},
    };
    for (const auto& c : cases) {
        expect_rejection(orbista::linear_model_check(c.X, c.y, c.w, c.b), c.message);
    }
}

TEST(SquaredLossGradient, IsExactForTheBinaryValuesOfTheInputs) {
    const struct {
        RuntimeValue X, y, w;
        double b;
        std::string expected;
    } cases[] = {
        {rows({{1}, {2}, {3}, {4}}), floats({2, 4, 6, 8}), floats({1}), 1.0,
         "(Fraction(7, 2), [Fraction(-10, 1)], Fraction(-3, 1))"},
        // An exact fit: every result an exact zero.
        {rows({{1, 0}, {0, 1}, {2, 3}}), floats({1.5, -1.5, -3.5}), floats({1, -2}), 0.5,
         "(Fraction(0, 1), [Fraction(0, 1), Fraction(0, 1)], Fraction(0, 1))"},
        // The documented example: 0.1 and 0.2 enter at their binary values
        // (the results round to 11/12, [-97/15, -124/15] and -9/5).
        {rows({{1, 2}, {3, 4}, {5, 6}}), floats({1, 2, 3}), floats({0.1, 0.2}), 0.0,
         "(Fraction(3569704090242693497417317364636075, 3894222643901120721397872246915072), "
         "[Fraction(-349479331083950465, 54043195528445952), Fraction(-111689270758788293, 13510798882111488)], "
         "Fraction(-32425917317067569, 18014398509481984))"},
    };
    for (const auto& c : cases) {
        const auto checked = orbista::linear_model_check(c.X, c.y, c.w, zv::float_value(c.b));
        ASSERT_TRUE(checked.has_value());
        const auto& parts = checked->tuple_cell().items;
        EXPECT_EQ(outcome(orbista::squared_loss_gradient(parts[0], parts[1], parts[2], zv::float_value(c.b))), c.expected);
    }
}

}  // namespace

}  // namespace linear_algebra_kernels_test
