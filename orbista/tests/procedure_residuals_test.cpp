// The checked run of the deterministic procedures through solve_native: their
// second run gives the same outputs, so the residual is exactly 0, across the
// branches each computation takes (Nesterov or not, each schedule phase, the
// overflow-safe halving, constant and spread columns, a query without a
// relevant item for the reciprocal rank).
#include <orbista/framework/dispatch.hpp>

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

zv::ProcedureArg number(double x) { return {zv::ProcedureArg::Number{x}}; }
zv::ProcedureArg integer(std::int64_t n) { return {zv::ProcedureArg::Integer{n}}; }
zv::ProcedureArg boolean(bool b) { return {zv::ProcedureArg::Boolean{b}}; }
zv::ProcedureArg vector(std::vector<double> xs) { return {zv::ProcedureArg::Vector{std::move(xs)}}; }
zv::ProcedureArg matrix(std::vector<std::vector<double>> rows) { return {zv::ProcedureArg::Matrix{std::move(rows)}}; }

zv::ArgMap args_of(std::initializer_list<std::pair<const char*, zv::ProcedureArg>> entries) {
    zv::ArgMap args;
    for (const auto& [name, arg] : entries) args.emplace(name, arg);
    return args;
}

struct Case {
    const char* label;
    const char* key;
    zv::ArgMap args;
};

TEST(ProcedureResiduals, DeterministicProceduresCheckWithResidualZero) {
    const std::vector<Case> cases = {
        {"SGD momentum", "ml_sgd_momentum_step",
         args_of({{"w", vector({1, -2})}, {"grad", vector({0.5, -1})}, {"buf", vector({0.1, 0.2})}, {"lr", number(0.1)},
                  {"momentum", number(0.9)}, {"nesterov", boolean(false)}, {"weight_decay", number(0)}})},
        {"SGD Nesterov momentum with weight decay", "ml_sgd_momentum_step",
         args_of({{"w", vector({0.1, 0.2, 0.3})}, {"grad", vector({0.3, 0.2, 0.1})}, {"buf", vector({0.7, 0.1, 0.4})},
                  {"lr", number(0.3)}, {"momentum", number(0.7)}, {"nesterov", boolean(true)},
                  {"weight_decay", number(0.1)}})},
        {"step schedule", "ml_step_lr_schedule",
         args_of({{"lr0", number(0.1)}, {"step_size", integer(30)}, {"gamma", number(0.1)}, {"epoch", integer(65)}})},
        {"warm-up phase", "ml_warmup_cosine_lr_schedule",
         args_of({{"lr_max", number(0.001)}, {"start_factor", number(0.1)}, {"warmup", integer(10)},
                  {"total", integer(100)}, {"eta_min", number(0)}, {"step", integer(5)}})},
        {"cosine phase after warm-up", "ml_warmup_cosine_lr_schedule",
         args_of({{"lr_max", number(0.01)}, {"start_factor", number(0.5)}, {"warmup", integer(5)},
                  {"total", integer(50)}, {"eta_min", number(0.001)}, {"step", integer(20)}})},
        {"warm-up cosine halving first", "ml_warmup_cosine_lr_schedule",
         args_of({{"lr_max", number(1.7e308)}, {"start_factor", number(0.5)}, {"warmup", integer(1)},
                  {"total", integer(101)}, {"eta_min", number(0)}, {"step", integer(2)}})},
        {"cosine annealing", "ml_cosine_lr_schedule",
         args_of({{"lr_max", number(0.01)}, {"eta_min", number(0.0001)}, {"T_max", integer(200)}, {"epoch", integer(150)}})},
        {"cosine annealing halving first", "ml_cosine_lr_schedule",
         args_of({{"lr_max", number(1.7e308)}, {"eta_min", number(0)}, {"T_max", integer(100)}, {"epoch", integer(1)}})},
        {"standard scaler", "ml_standard_scaler", args_of({{"X", matrix({{1, 2}, {3, 4}, {5, 7}})}})},
        {"standard scaler, a constant column", "ml_standard_scaler", args_of({{"X", matrix({{0, 5}, {0, 5}, {1, 5}, {1, 5}})}})},
        {"robust scaler", "ml_robust_scaler", args_of({{"X", matrix({{1, 5}, {4, 2}, {2, 8}, {8, 1}, {3, 3}, {5, 9}})}})},
        {"robust scaler, zero IQR", "ml_robust_scaler", args_of({{"X", matrix({{5}, {5}, {5}, {5}, {20}})}})},
        {"min-max scaler", "ml_minmax_scaler", args_of({{"X", matrix({{1, 10}, {2, 20}, {3, 40}, {5, 30}})}})},
        {"min-max scaler, a constant column", "ml_minmax_scaler", args_of({{"X", matrix({{0.1, 7}, {0.3, 7}})}})},
        {"mean reciprocal rank", "ml_mean_reciprocal_rank", args_of({{"R", matrix({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}})}})},
        {"mean reciprocal rank, no relevant item", "ml_mean_reciprocal_rank", args_of({{"R", matrix({{0, 0, 0, 1}, {0, 0, 0, 0}})}})},
        {"mean average precision", "ml_mean_average_precision",
         args_of({{"R", matrix({{1, 0, 1, 0, 0}, {0, 1, 0, 0, 1}})}})},
        {"mean average precision, three queries", "ml_mean_average_precision",
         args_of({{"R", matrix({{0, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const zv::NativeResult result = orbista::solve_native(c.key, c.args);
        const auto* solved = std::get_if<zv::NativeResult::Solved>(&result.data);
        if (const auto* rejected = std::get_if<zv::NativeResult::Rejected>(&result.data)) {
            ADD_FAILURE() << "rejected: " << rejected->message;
        }
        ASSERT_NE(solved, nullptr);
        EXPECT_FALSE(solved->outputs.empty());
        EXPECT_EQ(solved->residual, 0.0);
    }
}

}  // namespace

}  // namespace procedure_residuals_test
