// Formula trees as model data writes them: nested JSON objects read into
// FormulaExpr nodes. The evaluator computes them as complex values; this header
// holds only the tree and its reader.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "zv/base/text_failure.hpp"

namespace zv {

class JsonValue;

// The functions a Call node may name, in their documented order. The two
// Lambert W branches are separate functions.
enum class FormulaFunction : std::uint8_t {
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Exp,
    Expm1,
    Log,
    Log1p,
    Abs,
    Sinh,
    Cosh,
    Tanh,
    LambertW,        // principal branch (branch 0)
    LambertWLower,   // lower branch (branch -1)
};

struct FormulaExpr;

// An owned child node with value semantics: copying copies the subtree. A box
// that has been moved from holds nothing: only assign to it or destroy it.
class FormulaBox {
public:
    FormulaBox();
    explicit FormulaBox(FormulaExpr node);
    FormulaBox(const FormulaBox& other);
    FormulaBox(FormulaBox&&) noexcept = default;
    FormulaBox& operator=(const FormulaBox& other);
    FormulaBox& operator=(FormulaBox&&) noexcept = default;
    ~FormulaBox();

    const FormulaExpr& operator*() const { return *node_; }
    const FormulaExpr* operator->() const { return node_.get(); }
    const FormulaExpr& get() const { return *node_; }

    friend bool operator==(const FormulaBox& a, const FormulaBox& b);

private:
    std::unique_ptr<FormulaExpr> node_;
};

// One node of a formula tree; each node owns its children.
struct FormulaExpr {
    struct Number {
        double value = 0.0;
        friend bool operator==(const Number&, const Number&) = default;
    };
    // Stands for numerator / denominator.
    struct Quotient {
        double numerator = 0.0;
        double denominator = 1.0;
        friend bool operator==(const Quotient&, const Quotient&) = default;
    };
    struct Complex {
        double re = 0.0;
        double im = 0.0;
        friend bool operator==(const Complex&, const Complex&) = default;
    };
    // Given a value by the evaluator's symbol map.
    struct Symbol {
        std::string name;
        friend bool operator==(const Symbol&, const Symbol&) = default;
    };
    // Operands in written order; may be empty.
    struct Sum {
        std::vector<FormulaExpr> operands;
        friend bool operator==(const Sum&, const Sum&) = default;
    };
    // Factors in written order; may be empty.
    struct Product {
        std::vector<FormulaExpr> factors;
        friend bool operator==(const Product&, const Product&) = default;
    };
    struct Power {
        FormulaBox base;
        FormulaBox exponent;
        friend bool operator==(const Power&, const Power&) = default;
    };
    // At least one argument (the reader refuses a call without one). A Lambert W
    // call keeps its branch node, when written, as the second argument.
    struct Call {
        FormulaFunction function = FormulaFunction::Sin;
        std::vector<FormulaExpr> args;
        friend bool operator==(const Call&, const Call&) = default;
    };

    using Node = std::variant<Number, Quotient, Complex, Symbol, Sum, Product, Power, Call>;

    // The number 0.
    FormulaExpr() : node(Number{0.0}) {}
    FormulaExpr(Node n) : node(std::move(n)) {}
    // Any one node kind, built in place: FormulaExpr{FormulaExpr::Sum{...}}.
    template <class Alternative>
        requires(!std::is_same_v<std::remove_cvref_t<Alternative>, FormulaExpr> &&
                 !std::is_same_v<std::remove_cvref_t<Alternative>, Node> &&
                 std::is_constructible_v<Node, Alternative &&>)
    FormulaExpr(Alternative&& alternative) : node(std::forward<Alternative>(alternative)) {}

    Node node;

    friend bool operator==(const FormulaExpr&, const FormulaExpr&) = default;
};

// The node names other parts of the engine use.
using NumberNode = FormulaExpr::Number;
using RationalNode = FormulaExpr::Quotient;
using ComplexNode = FormulaExpr::Complex;
using SymbolNode = FormulaExpr::Symbol;
using SumNode = FormulaExpr::Sum;
using ProductNode = FormulaExpr::Product;
using PowerNode = FormulaExpr::Power;
using CallNode = FormulaExpr::Call;

// Reading failures are texts ("bad number", "unsupported function sqrt", ...);
// the model pack loader returns them as its own error.

// One node and its subtree. Failures: "an expression node must be an object",
// "bad number", "unknown constant {}", "bad quotient", "bad complex",
// "bad symbol", "bad list", "bad power", "unknown expression node",
// "unsupported function {}", "bad LambertW arguments", "bad LambertW branch",
// "unsupported LambertW branch {}", "{} needs an argument".
TextResult<FormulaExpr> formula_from_json(const JsonValue& value);

// The nodes of an array, in order; "bad list" for any other value.
TextResult<std::vector<FormulaExpr>> formula_list_from_json(const JsonValue& value);

// The nodes of a run of values, in order; the first failure ends the read.
TextResult<std::vector<FormulaExpr>> formula_list_from_values(std::span<const JsonValue> values);

// The function named exactly so (letter case included), or nullopt. "LambertW"
// gives the principal branch.
std::optional<FormulaFunction> formula_function_from_name(std::string_view name);

// The JSON name of a function ("sin", ..., "LambertW" for both branches).
std::string_view formula_function_name(FormulaFunction function);

// Convenience builders, mostly for tests and generated trees.
FormulaExpr formula_number(double value);
FormulaExpr formula_symbol(std::string name);
FormulaExpr formula_power(FormulaExpr base, FormulaExpr exponent);

}  // namespace zv
