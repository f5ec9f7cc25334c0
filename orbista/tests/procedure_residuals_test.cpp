// The checked run of the deterministic procedures through solve_native: their
// second run gives the same outputs, so the residual is exactly 0, across the
// branches each computation takes (Nesterov or not, each schedule phase, the
// overflow-safe halving, constant and spread columns, a query without a
// relevant item for the reciprocal rank).
#include "native_runs_support.hpp"

#include <orbista/framework/dispatch.hpp>

#include <zv/native/arg_map.hpp>
#include <zv/native/native_result.hpp>
#include <zv/native/procedure_arg.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace procedure_residuals_test {

namespace {

using native_runs::args_of;
using native_runs::boolean_arg;
using native_runs::integer_arg;
using native_runs::matrix_arg;
using native_runs::number_arg;
using native_runs::vector_arg;

// One row of the table: the label shown by SCOPED_TRACE when a check fails, the procedure key
// handed to solve_native, and its named arguments built with args_of.
struct Case {
    const char* label;
    const char* key;
    zv::ArgMap args;
};

// Rows reach each branch by their numbers. Step 5 lies inside a warm-up of 10, while step 20 lies
// past a warm-up of 5. lr_max 1.7e308 sits close to the largest double (about 1.8e308), so the
// halving rows run at the edge of the range. The constant columns (all 5, all 7) and the robust
// column 5, 5, 5, 5, 20 take the constant-column handling. The second MRR row, all zeros, has no
// relevant item.
TEST(ProcedureResiduals, DeterministicProceduresCheckWithResidualZero) {
    const std::vector<Case> cases = {
        {"SGD momentum", "ml_sgd_momentum_step",
         args_of({{"w", vector_arg({1, -2})}, {"grad", vector_arg({0.5, -1})}, {"buf", vector_arg({0.1, 0.2})}, {"lr", number_arg(0.1)},
                  {"momentum", number_arg(0.9)}, {"nesterov", boolean_arg(false)}, {"weight_decay", number_arg(0)}})},
        {"SGD Nesterov momentum with weight decay", "ml_sgd_momentum_step",
         args_of({{"w", vector_arg({0.1, 0.2, 0.3})}, {"grad", vector_arg({0.3, 0.2, 0.1})}, {"buf", vector_arg({0.7, 0.1, 0.4})},
                  {"lr", number_arg(0.3)}, {"momentum", number_arg(0.7)}, {"nesterov", boolean_arg(true)},
                  {"weight_decay", number_arg(0.1)}})},
        {"step schedule", "ml_step_lr_schedule",
         args_of({{"lr0", number_arg(0.1)}, {"step_size", integer_arg(30)}, {"gamma", number_arg(0.1)}, {"epoch", integer_arg(65)}})},
        {"warm-up phase", "ml_warmup_cosine_lr_schedule",
         args_of({{"lr_max", number_arg(0.001)}, {"start_factor", number_arg(0.1)}, {"warmup", integer_arg(10)},
                  {"total", integer_arg(100)}, {"eta_min", number_arg(0)}, {"step", integer_arg(5)}})},
        {"cosine phase after warm-up", "ml_warmup_cosine_lr_schedule",
         args_of({{"lr_max", number_arg(0.01)}, {"start_factor", number_arg(0.5)}, {"warmup", integer_arg(5)},
                  {"total", integer_arg(50)}, {"eta_min", number_arg(0.001)}, {"step", integer_arg(20)}})},
        {"warm-up cosine halving first", "ml_warmup_cosine_lr_schedule",
         args_of({{"lr_max", number_arg(1.7e308)}, {"start_factor", number_arg(0.5)}, {"warmup", integer_arg(1)},
                  {"total", integer_arg(101)}, {"eta_min", number_arg(0)}, {"step", integer_arg(2)}})},
        {"cosine annealing", "ml_cosine_lr_schedule",
         args_of({{"lr_max", number_arg(0.01)}, {"eta_min", number_arg(0.0001)}, {"T_max", integer_arg(200)}, {"epoch", integer_arg(150)}})},
        {"cosine annealing halving first", "ml_cosine_lr_schedule",
         args_of({{"lr_max", number_arg(1.7e308)}, {"eta_min", number_arg(0)}, {"T_max", integer_arg(100)}, {"epoch", integer_arg(1)}})},
        {"standard scaler", "ml_standard_scaler", args_of({{"X", matrix_arg({{1, 2}, {3, 4}, {5, 7}})}})},
        {"standard scaler, a constant column", "ml_standard_scaler", args_of({{"X", matrix_arg({{0, 5}, {0, 5}, {1, 5}, {1, 5}})}})},
        {"robust scaler", "ml_robust_scaler", args_of({{"X", matrix_arg({{1, 5}, {4, 2}, {2, 8}, {8, 1}, {3, 3}, {5, 9}})}})},
        {"robust scaler, zero IQR", "ml_robust_scaler", args_of({{"X", matrix_arg({{5}, {5}, {5}, {5}, {20}})}})},
        {"min-max scaler", "ml_minmax_scaler", args_of({{"X", matrix_arg({{1, 10}, {2, 20}, {3, 40}, {5, 30}})}})},
        {"min-max scaler, a constant column", "ml_minmax_scaler", args_of({{"X", matrix_arg({{0.1, 7}, {0.3, 7}})}})},
        {"mean reciprocal rank", "ml_mean_reciprocal_rank", args_of({{"R", matrix_arg({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})}})},
        {"mean reciprocal rank, no relevant item", "ml_mean_reciprocal_rank", args_of({{"R", matrix_arg({{0, 0, 0, 1}, {0, 0, 0, 0}})}})},
        {"mean average precision", "ml_mean_average_precision",
         args_of({{"R", matrix_arg({{1, 0, 1, 0, 0}, {0, 1, 0, 0, 1}})}})},
        {"mean average precision, three queries", "ml_mean_average_precision",
         args_of({{"R", matrix_arg({{0, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}})}})},
    };
    for (const Case& c : cases) {
        // Tags every failure below with this row's label, since all rows share one test.
        SCOPED_TRACE(c.label);
        // The key selects the procedure; the result carries either a Solved payload with outputs
        // and residual or a Rejected one with a message.
        const zv::NativeResult result = orbista::solve_native(c.key, c.args);
        // Null unless the procedure solved; the variant may instead hold the Rejected alternative
        // handled next.
        const auto* solved = std::get_if<zv::NativeResult::Solved>(&result.data);
        // A rejection is reported with its message before the assertion below, so the failure says
        // why rather than only that solved is null.
        if (const auto* rejected = std::get_if<zv::NativeResult::Rejected>(&result.data)) {
            ADD_FAILURE() << "rejected: " << rejected->message;
        }
        // ASSERT returns from the whole test, so a row that does not solve also skips every row
        // after it.
        ASSERT_NE(solved, nullptr);
        // An empty output list would make the zero residual below say nothing about a rerun.
        EXPECT_FALSE(solved->outputs.empty());
        // Compared exactly, not within a tolerance: identical reruns leave no rounding difference.
        EXPECT_EQ(solved->residual, 0.0);
    }
}

}  // namespace

}  // namespace procedure_residuals_test
