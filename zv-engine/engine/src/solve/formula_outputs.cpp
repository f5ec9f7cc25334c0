// Outputs of a procedure that is not native: each output formula evaluated
// over the inputs' SI values, then the equations checked over inputs and
// outputs together.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "solve_procedure_steps.hpp"
#include "zv/solve/answers.hpp"
#include "zv/formula/formula_eval.hpp"
#include "zv/formula/magnitude.hpp"
#include "zv/pack/pack_lookups.hpp"

namespace zv::road {
namespace formula_outputs {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Zero and subnormal results may stand for a value below the double range.
bool zero_or_subnormal(double x) { return x == 0.0 || std::fpclassify(x) == FP_SUBNORMAL; }

// A whole double in decimal digits, without a cast that could overflow.
std::string whole_number_text(double whole) {
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, written.ptr);
}

// |lhs - rhs| / max(|lhs| + |rhs|, 1); +inf when a side does not evaluate.
double equation_ratio(const Equation& equation, const ValueMap& values) {
    const auto lhs = eval_formula(equation.lhs, values);
    if (!lhs) return infinity;
    const auto rhs = eval_formula(equation.rhs, values);
    if (!rhs) return infinity;
    const double difference = std::hypot(lhs->re - rhs->re, lhs->im - rhs->im);
    const double scale = std::hypot(lhs->re, lhs->im) + std::hypot(rhs->re, rhs->im);
    return difference / std::max(scale, 1.0);
}

}  // namespace formula_outputs

std::expected<FormulaOutputs, SolveResult> outputs_from_formulas(const Procedure& procedure, const ValueMap& values,
                                                                 const KindMap& kinds, const SiList& si) {
    FormulaOutputs result;
    result.rows.reserve(procedure.outputs.size());
    for (const OutputSpec& output : procedure.outputs) {
        if (!output.expr) return std::unexpected(defect_answer());
        const auto v = eval_formula(*output.expr, values);
        if (!v || !std::isfinite(v->re) || !std::isfinite(v->im)) return std::unexpected(defect_answer());
        if (std::fabs(v->im) > 1e-12 * std::max(1.0, std::fabs(v->re)))
            return std::unexpected(rejection_answer(procedure, si, output.symbol + " has no real value for these inputs"));
        if (formula_outputs::zero_or_subnormal(v->re)) {
            const auto estimate = magnitude_estimate(*output.expr, values);
            if (estimate && std::isfinite(*estimate) && *estimate < -307.0) {
                const double decade = std::floor(*estimate);
                std::string message = "with these inputs, " + output.symbol + " comes out at about 1e";
                message += formula_outputs::whole_number_text(decade);
                message +=
                    ", smaller than the smallest number this program can represent (about 1e-308): it is "
                    "effectively zero";  // the rejection adds the full stop
                return std::unexpected(rejection_answer(procedure, si, message));
            }
        }
        // + 0.0 turns a negative zero into zero.
        result.rows.push_back(AnswerValue{output.symbol, JsonValue::number(v->re + 0.0), kind_unit_text(kinds, output.kind)});
    }

    ValueMap extended = values;
    for (const AnswerValue& row : result.rows)
        insert_si_value(extended, row.name,
                        row.value.is_number() ? row.value.number_as_double() : std::numeric_limits<double>::quiet_NaN());
    double residual = 0.0;
    for (const Equation& equation : procedure.equations) {
        const double ratio = formula_outputs::equation_ratio(equation, extended);
        if (!std::isnan(ratio) && ratio > residual) residual = ratio;
    }
    result.residual = residual;
    return result;
}

}  // namespace zv::road
