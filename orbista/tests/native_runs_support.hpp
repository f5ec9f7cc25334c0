// Test support: procedures run directly through solve_native with typed
// arguments, as the engine passes them after reading a request, and the check
// that such a run is deterministic: its checked second run gives the same
// outputs, so the residual is exactly 0.
#pragma once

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

namespace native_runs {

inline zv::ProcedureArg number_arg(double x) { return {zv::ProcedureArg::Number{x}}; }
inline zv::ProcedureArg integer_arg(std::int64_t n) { return {zv::ProcedureArg::Integer{n}}; }
inline zv::ProcedureArg text_arg(std::string text) { return {zv::ProcedureArg::Text{std::move(text)}}; }
inline zv::ProcedureArg boolean_arg(bool b) { return {zv::ProcedureArg::Boolean{b}}; }
inline zv::ProcedureArg vector_arg(std::vector<double> xs) { return {zv::ProcedureArg::Vector{std::move(xs)}}; }
inline zv::ProcedureArg matrix_arg(std::vector<std::vector<double>> rows) {
    return {zv::ProcedureArg::Matrix{std::move(rows)}};
}

inline zv::ArgMap args_of(std::initializer_list<std::pair<const char*, zv::ProcedureArg>> entries) {
    zv::ArgMap args;
    for (const auto& [name, arg] : entries) args.emplace(name, arg);
    return args;
}

struct ResidualCase {
    const char* key;
    zv::ArgMap args;
};

inline void expect_zero_residuals(const std::vector<ResidualCase>& cases) {
    for (const ResidualCase& c : cases) {
        SCOPED_TRACE(c.key);
        const zv::NativeResult result = orbista::solve_native(c.key, c.args);
        const auto* solved = std::get_if<zv::NativeResult::Solved>(&result.data);
        ASSERT_NE(solved, nullptr);
        EXPECT_EQ(solved->residual, 0.0);
    }
}

}  // namespace native_runs
