// Conditions of procedures, tested before the computation runs.
#include "zv/solve/condition_eval.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "zv/formula/formula_eval.hpp"

namespace zv {

bool condition_holds(const Condition& condition, const ValueMap& values) {
    // A value with an imaginary part beyond rounding noise is no number to
    // compare: NaN, which holds for no op.
    double x = std::numeric_limits<double>::quiet_NaN();
    if (const auto v = eval_formula(condition.diff, values);
        v && std::fabs(v->im) <= 1e-12 * std::max(1.0, std::fabs(v->re)))
        x = v->re;
    const std::string_view op = condition.op;
    if (op == ">") return x > 0.0;
    if (op == "<") return x < 0.0;
    if (op == ">=") return x >= 0.0;
    if (op == "<=") return x <= 0.0;
    if (op == "!=") return std::fabs(x) > 1e-12;
    return false;
}

}  // namespace zv
