// parse_to_expr: parse nodes through the canonical builders.
#include <zv/symparse/parse_to_expr.hpp>

#include <zv/num/number_text.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/sym/canonical.hpp>

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace zv {

namespace parse_to_expr_impl {

// Ties a reader name to a FunctionId, and several names share one, such as "arcsin" and "asin", or
// "ln" and "log".
struct ReaderFunction {
    std::string_view name;
    std::optional<FunctionId> function;  // none: the square root
};

// These are the same nineteen names the rewriter leaves unsplit, so every function name that
// survives rewriting as a call is found here.
constexpr std::array<ReaderFunction, 19> kFunctions{{
    {"sin", FunctionId::Sin},     {"cos", FunctionId::Cos},       {"tan", FunctionId::Tan},
    {"sec", FunctionId::Sec},     {"csc", FunctionId::Csc},       {"cot", FunctionId::Cot},
    {"exp", FunctionId::Exp},     {"arcsin", FunctionId::Asin},   {"asin", FunctionId::Asin},
    {"arccos", FunctionId::Acos}, {"acos", FunctionId::Acos},     {"arctan", FunctionId::Atan},
    {"atan", FunctionId::Atan},   {"sinh", FunctionId::Sinh},     {"cosh", FunctionId::Cosh},
    {"tanh", FunctionId::Tanh},   {"log", FunctionId::Log},       {"ln", FunctionId::Log},
    {"sqrt", std::nullopt},
}};

const ReaderFunction* find_function(std::string_view name) {
    for (const auto& f : kFunctions)
        if (f.name == name) return &f;
    return nullptr;
}

std::unexpected<std::string> unsupported(std::string_view text) {
    return text_failure("unsupported syntax in " + str_repr(text));
}

class Converter {
public:
    explicit Converter(std::string_view text) : text_(text) {}

    // Converts the tree bottom-up, children before their parent, and the first failing child ends
    // the whole conversion through TRY. A unary "+" returns its operand unchanged.
    TextResult<Ref<Expr>> convert(const ParseNode& node) {
        switch (node.kind) {
            case ParseKind::IntLiteral: return number_expr(rational_from_bigint(node.integer));
            case ParseKind::FloatLiteral: return decimal(node.decimal);
            case ParseKind::OtherLiteral:
            // Strings, True, False, None, "..." and every construct the parser collapsed into an
            // opaque node end here.
            case ParseKind::OpaqueSyntax: return unsupported(text_);
            case ParseKind::NameRef: return name(node.name);
            case ParseKind::BinaryOp: return binary(node);
            case ParseKind::UnaryOp: {
                Ref<Expr> a = TRY(convert(*node.children[0]));
                return node.op == U'-' ? negate_expr(std::move(a)) : a;
            }
            case ParseKind::CallExpr: return call(node);
        }
        return unsupported(text_);
    }

private:
    std::string_view text_;

    // The exact rational of the shortest decimal that names the double.
    TextResult<Ref<Expr>> decimal(double d) const {
        if (!std::isfinite(d)) return unsupported(text_);
        const Result<ExactRational> q = fraction_from_text(float_repr(d));
        if (!q) return unsupported(text_);
        return number_expr(*q);
    }

    static TextResult<Ref<Expr>> name(const std::string& n) {
        // Only these six names are accepted; any other name, such as "theta" or "a", fails with a
        // message that names it.
        if (n == "x" || n == "y" || n == "z" || n == "t") return symbol_expr(n);
        if (n == "e") return constant_expr(ExprTag::EulerE);
        if (n == "pi") return constant_expr(ExprTag::Pi);
        return text_failure("unknown name " + str_repr(n) + " (this capability uses x, y, z, t)");
    }

    TextResult<Ref<Expr>> binary(const ParseNode& node) {
        Ref<Expr> a = TRY(convert(*node.children[0]));
        Ref<Expr> b = TRY(convert(*node.children[1]));
        switch (node.op) {
            case U'+': return expr_add(std::move(a), std::move(b));
            case U'-': return expr_sub(std::move(a), std::move(b));
            case U'*': return multiply_exprs(std::move(a), std::move(b));
            case U'/':
                // The divisor is tested after conversion, so what is refused is a divisor that the
                // builders give back as the number 0.
                if (is_number(*b, 0)) return text_failure("division by zero in the expression");
                return divide_exprs(std::move(a), std::move(b));
            // This is the power case: the parser builds "^" only for "**". A symbol-free exponent
            // whose absolute value exceeds the limit is refused before make_power, while an
            // exponent with a symbol, as in x**y, is not checked here.
            default: {
                const std::optional<double> magnitude = constant_exponent_magnitude(*b);
                if (magnitude && *magnitude > kReaderExponentLimit) {
                    return text_failure("exponents are limited to 64 in size");
                }
                return make_power(std::move(a), std::move(b));
            }
        }
    }

    TextResult<Ref<Expr>> call(const ParseNode& node) {
        const ReaderFunction* f = find_function(node.name);
        // The parser stores keyword-argument size in node.size, so an unknown name, a second
        // argument or any keyword argument, as in sin(x, y), is unsupported.
        if (f == nullptr || node.children.size() != 1 || node.size != 0) return unsupported(text_);
        Ref<Expr> a = TRY(convert(*node.children[0]));
        if (!f->function) return sqrt_expr(std::move(a));
        return apply_function(*f->function, std::move(a));
    }
};

}  // namespace parse_to_expr_impl

// Returns none when the expression has a symbol or cannot be evaluated to a double. Taking the
// absolute value makes -100 and 100 meet the same limit.
std::optional<double> constant_exponent_magnitude(const Expr& e) {
    if (!has_no_symbols(e)) return std::nullopt;
    const std::optional<double> value = expr_to_float(e);
    if (!value) return std::nullopt;
    return std::fabs(*value);
}

TextResult<Ref<Expr>> parse_to_expr(const ParseNode& node, std::string_view text) {
    // Each call makes a new Converter, which keeps the text only for error messages.
    return parse_to_expr_impl::Converter(text).convert(node);
}

}  // namespace zv
