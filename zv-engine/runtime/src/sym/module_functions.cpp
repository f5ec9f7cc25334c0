// call_symbolic_function: the module's functions on runtime values.
#include <zv/sym/module_functions.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/convert.hpp>
#include <zv/sym/canonical.hpp>
#include <zv/sym/differentiate.hpp>
#include <zv/sym/numeric.hpp>
#include <zv/sym/operators.hpp>
#include <zv/sym/poly.hpp>
#include <zv/symparse/expression_reader.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace zv {

namespace module_functions {

// Returns the first argument, or a type error naming the function.
Result<RuntimeValue> require_first_argument(MethodArgs args, std::string_view name) {
    if (args.empty()) return type_error("sympy." + std::string(name) + "() missing an argument");
    return args[0];
}

// Looks up the 15 function names linearly. Any other name gives nullopt.
std::optional<FunctionId> function_named(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, FunctionId>, 15> kFunctions{{
        {"Abs", FunctionId::Abs},   {"sin", FunctionId::Sin},   {"cos", FunctionId::Cos},
        {"tan", FunctionId::Tan},   {"sec", FunctionId::Sec},   {"csc", FunctionId::Csc},
        {"cot", FunctionId::Cot},   {"exp", FunctionId::Exp},   {"log", FunctionId::Log},
        {"asin", FunctionId::Asin}, {"acos", FunctionId::Acos}, {"atan", FunctionId::Atan},
        {"sinh", FunctionId::Sinh}, {"cosh", FunctionId::Cosh}, {"tanh", FunctionId::Tanh},
    }};
    for (const auto& [text, id] : kFunctions)
        if (text == name) return id;
    return std::nullopt;
}

// An Int or Float is converted directly. Anything else is evaluated numerically with no symbol
// values. A NotReal failure gives a complex NaN, and any other failure gives a float NaN.
Result<RuntimeValue> numeric_value(const RuntimeValue& x) {
    if (x.is(ValueKind::Int) || x.is(ValueKind::Float)) return float_value(TRY(value_to_float(x)));
    const Ref<Expr> e = TRY(value_to_expr(x));
    const std::expected<double, NumericFailure> d = evaluate_numerically(*e, SymbolValues{});
    if (d) return float_value(*d);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (d.error() == NumericFailure::NotReal) return complex_value(nan, nan);
    return float_value(nan);
}

// A string is parsed by the expression reader, and a parse failure becomes a value error. A Poly
// passes through unchanged, and anything else is converted to an Expr.
Result<RuntimeValue> read_text(const RuntimeValue& x) {
    if (x.is(ValueKind::Str)) {
        TextResult<Ref<Expr>> e = read_expression_text(x.as_str());
        if (!e) return value_error(std::move(e.error()));
        return expr_value(std::move(*e));
    }
    if (x.is(ValueKind::Poly)) return x;
    return expr_value(TRY(value_to_expr(x)));
}

// For an existing Poly, keeps its coefficients under the new generator name. An expression is
// converted: NotPolynomial raises PolynomialError, and any other failure builds a Poly with
// expression coefficients.
Result<RuntimeValue> build_poly(MethodArgs args) {
    const RuntimeValue v = TRY(require_first_argument(args, "Poly"));
    if (args.size() < 2) return unsupported_error("Poly without a generator");
    std::string g = TRY(variable_name_of(args[1]));
    if (v.is(ValueKind::Poly)) {
        const Poly& p = v.payload_as<Poly>();
        Ref<Poly> renamed = p.has_expr_coeffs ? poly_with_expr_coefficients(std::move(g), p.expr_coeffs)
                                              : poly_from_coefficients(std::move(g), p.coeffs);
        return poly_value(std::move(renamed));
    }
    const Ref<Expr> e = TRY(value_to_expr(v));
    std::expected<Ref<Poly>, PolyFailure> p = expr_to_poly(e, g);
    if (p) return poly_value(std::move(*p));
    if (p.error() == PolyFailure::NotPolynomial) return other_error("PolynomialError");
    return poly_value(poly_with_expr_coefficients(g, *expr_coefficients(e, g)));
}

Result<RuntimeValue> sign_of(const RuntimeValue& x) {
    const std::optional<Ref<Expr>> e = value_to_number_node(x);
    if (!e) return type_error("sign() of this value");
    // An exact number gets its exact sign. Otherwise the sign comes from the numeric value, and a
    // failed evaluation is unsupported.
    if (is_number(**e)) return expr_value(integer_expr(sgn((*e)->number)));
    const std::expected<double, NumericFailure> d = evaluate_numerically(**e, SymbolValues{});
    if (!d) return unsupported_error("sign");
    return expr_value(integer_expr(*d > 0 ? 1 : (*d < 0 ? -1 : 0)));
}

// Multiplies the elements left to right from the Expr 1, so an empty iterable gives the Expr 1.
Result<RuntimeValue> product_of(MethodArgs args) {
    const RuntimeValue xs = TRY(require_first_argument(args, "prod"));
    const std::vector<RuntimeValue> elements = TRY(iterate_value(xs));
    RuntimeValue acc = expr_value(integer_expr(1));
    for (const RuntimeValue& element : elements) acc = TRY(value_mul(acc, element));
    return acc;
}

}  // namespace module_functions

// diff, Poly and prod read their own argument lists, so they are handled before the name check.
// Any other name must be known, or the call is unsupported. The remaining functions read only the
// first argument.
Result<RuntimeValue> call_symbolic_function(std::string_view name, MethodArgs args) {
    using module_functions::require_first_argument;
    if (name == "diff") return symbolic_diff(args);
    if (name == "Poly") return module_functions::build_poly(args);
    if (name == "prod") return module_functions::product_of(args);
    const bool known = name == "N" || name == "S" || name == "sqrt" || name == "sign" ||
                       module_functions::function_named(name).has_value();
    if (!known) return unsupported_error("sympy." + std::string(name));
    const RuntimeValue x = TRY(require_first_argument(args, name));
    if (name == "N") return module_functions::numeric_value(x);
    if (name == "S") return module_functions::read_text(x);
    if (name == "sign") return module_functions::sign_of(x);
    Ref<Expr> e = TRY(value_to_expr(x));
    if (name == "sqrt") return expr_value(sqrt_expr(std::move(e)));
    // function_named succeeds here, because the name passed the known check and is none of N, S,
    // sign or sqrt.
    return expr_value(apply_function(*module_functions::function_named(name), std::move(e)));
}

}  // namespace zv
