// Reading formula trees from the JSON objects of model data. Each node is an
// object recognised by the first of its keys that applies, in a fixed order.
#include <zv/base/text_failure.hpp>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "zv/base/result.hpp"
#include "zv/formula/formula_expr.hpp"
#include "zv/json/json.hpp"
#include "zv/num/decimal_digits.hpp"

namespace zv {
namespace formula_tree {

// The named constants "e" and "pi" read as these doubles.
constexpr double kEuler = 2.718281828459045;
constexpr double kPi = 3.141592653589793;

struct NamedFunction {
    std::string_view name;
    FormulaFunction function;
};

// The table names 15 functions and has no row for LambertWLower: the lower branch is chosen by
// lambert_branch, and formula_function_name maps it back to "LambertW".
constexpr std::array<NamedFunction, 15> kFunctionNames = {{
    {"sin", FormulaFunction::Sin},
    {"cos", FormulaFunction::Cos},
    {"tan", FormulaFunction::Tan},
    {"asin", FormulaFunction::Asin},
    {"acos", FormulaFunction::Acos},
    {"atan", FormulaFunction::Atan},
    {"exp", FormulaFunction::Exp},
    {"expm1", FormulaFunction::Expm1},
    {"log", FormulaFunction::Log},
    {"log1p", FormulaFunction::Log1p},
    {"Abs", FormulaFunction::Abs},
    {"sinh", FormulaFunction::Sinh},
    {"cosh", FormulaFunction::Cosh},
    {"tanh", FormulaFunction::Tanh},
    {"LambertW", FormulaFunction::LambertW},
}};


// The member with that name; a repeated name counts by its last occurrence.
const JsonValue* member(const JsonValue& object, std::string_view key) {
    // Scanning from the back makes {"n": 1, "n": 2} read as 2.
    const auto& members = object.members();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->name == key) return &it->value;
    // An absent key gives nullptr, which formula_from_json takes as a cue to try its next key.
    return nullptr;
}

// A JSON number whose literal reads as a finite double.
std::optional<double> finite_number(const JsonValue& value) {
    // A non-number and a number that reads as an infinity or NaN both give no value.
    if (!value.is_number()) return std::nullopt;
    const double x = value.number_as_double();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

// A double in plain decimal notation, never with an exponent: 2, -3, 0.5,
// 0.0000001, 100000000000000000000.
std::string plain_decimal_text(double x) {
    // The branches take d.exponent as the power of ten of the first digit: 0.5 has digits "5" and
    // exponent −1.
    const DecimalDigits d = shortest_digits(x);
    std::string out = std::signbit(x) ? "-" : "";
    const auto count = static_cast<long>(d.digits.size());
    if (d.exponent < 0) {
        // For x < 1, 0.0012 (digits "12", exponent −3) gives "0." plus two zeros plus "12".
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    // whole counts the digits before the point; 1200 (digits "12", exponent 3) gives whole 4, so
    // two zeros are padded.
    const long whole = static_cast<long>(d.exponent) + 1;
    if (whole >= count) {
        out += d.digits;
        out.append(static_cast<std::size_t>(whole - count), '0');
        return out;
    }
    // Otherwise the point falls inside the digits: 12.5 (digits "125", exponent 1) splits after
    // whole = 2 into "12.5".
    out.append(d.digits, 0, static_cast<std::size_t>(whole));
    out += '.';
    out.append(d.digits, static_cast<std::size_t>(whole));
    return out;
}

TextResult<FormulaFunction> lambert_branch(const JsonValue& arguments) {
    // The argument list must be an array of one or two items; a single item means the principal
    // branch.
    if (!arguments.is_array() || arguments.items().empty() || arguments.items().size() > 2)
        return text_failure("bad LambertW arguments");
    if (arguments.items().size() == 1) return FormulaFunction::LambertW;
    const JsonValue& branch = arguments.items()[1];
    // The second item must be an object with a finite numeric "n"; anything else fails as a bad
    // branch.
    const JsonValue* n = branch.is_object() ? member(branch, "n") : nullptr;
    const auto value = n != nullptr ? finite_number(*n) : std::nullopt;
    if (!value) return text_failure("bad LambertW branch");
    // Only n = 0 and n = −1 are accepted; any other value fails, with the number written without
    // an exponent.
    if (*value == 0.0) return FormulaFunction::LambertW;
    if (*value == -1.0) return FormulaFunction::LambertWLower;
    return text_failure("unsupported LambertW branch " + plain_decimal_text(*value));
}

TextResult<FormulaExpr> read_call(const JsonValue& function_name, const JsonValue& arguments) {
    const std::string name = function_name.is_string() ? function_name.as_string() : std::string();
    auto function = formula_function_from_name(name);
    if (!function) return text_failure("unsupported function " + name);
    // The table maps "LambertW" only to the principal branch, so the branch argument may replace
    // it with LambertWLower.
    if (*function == FormulaFunction::LambertW) {
        auto branch = TRY(lambert_branch(arguments));
        function = branch;
    }
    // Every item is parsed as a formula, the branch object included: {"n": -1} reads as a number
    // node placed after the real argument.
    auto args = TRY(formula_list_from_json(arguments));
    // Every function reads its first argument; refusing an empty list here
    // keeps the evaluator from reading past its end.
    if (args.empty()) return text_failure(name + " needs an argument");
    return FormulaExpr{FormulaExpr::Call{*function, std::move(args)}};
}

}  // namespace formula_tree

// A default box holds a default-constructed FormulaExpr, so node_ is non-null until the box is
// moved from.
FormulaBox::FormulaBox() : node_(std::make_unique<FormulaExpr>()) {}
FormulaBox::FormulaBox(FormulaExpr node) : node_(std::make_unique<FormulaExpr>(std::move(node))) {}
// Copies are deep: each box owns its own tree, so copying clones every boxed child.
FormulaBox::FormulaBox(const FormulaBox& other) : node_(std::make_unique<FormulaExpr>(*other.node_)) {}
FormulaBox& FormulaBox::operator=(const FormulaBox& other) {
    // The check skips a needless clone on self-assignment.
    if (this != &other) node_ = std::make_unique<FormulaExpr>(*other.node_);
    return *this;
}
FormulaBox::~FormulaBox() = default;

bool operator==(const FormulaBox& a, const FormulaBox& b) {
    if (a.node_ == nullptr || b.node_ == nullptr) return a.node_ == b.node_;  // only after a move
    // Equality compares the trees, not the pointers.
    return *a.node_ == *b.node_;
}

// Exact, case-sensitive match against the table: "Abs" is accepted, "abs" is not.
std::optional<FormulaFunction> formula_function_from_name(std::string_view name) {
    for (const formula_tree::NamedFunction& entry : formula_tree::kFunctionNames)
        if (entry.name == name) return entry.function;
    return std::nullopt;
}

std::string_view formula_function_name(FormulaFunction function) {
    // LambertWLower has no row of its own, so it reports the name it is read under.
    if (function == FormulaFunction::LambertWLower) return "LambertW";
    for (const formula_tree::NamedFunction& entry : formula_tree::kFunctionNames)
        if (entry.function == function) return entry.name;
    return {};
}

FormulaExpr formula_number(double value) { return FormulaExpr{FormulaExpr::Number{value}}; }
FormulaExpr formula_symbol(std::string name) { return FormulaExpr{FormulaExpr::Symbol{std::move(name)}}; }
FormulaExpr formula_power(FormulaExpr base, FormulaExpr exponent) {
    return FormulaExpr{FormulaExpr::Power{FormulaBox(std::move(base)), FormulaBox(std::move(exponent))}};
}

TextResult<FormulaExpr> formula_from_json(const JsonValue& value) {
    // Non-objects are refused before any key is looked at.
    if (!value.is_object()) return text_failure("an expression node must be an object");

    // Keys are tried in the order n, k, q, c, s, +, *, ^, then f with a; the first that applies
    // wins, so {"n": 1, "s": "x"} is the number 1.
    if (const JsonValue* n = formula_tree::member(value, "n")) {
        const auto x = formula_tree::finite_number(*n);
        if (!x) return text_failure("bad number");
        return formula_number(*x);
    }
    // "k" applies only with a string value and "q" only with an array; other values fall through
    // to later keys, whereas a wrong value under "n", "c" or "s" fails.
    if (const JsonValue* k = formula_tree::member(value, "k"); k != nullptr && k->is_string()) {
        if (k->as_string() == "e") return formula_number(formula_tree::kEuler);
        if (k->as_string() == "pi") return formula_number(formula_tree::kPi);
        return text_failure("unknown constant " + k->as_string());
    }
    if (const JsonValue* q = formula_tree::member(value, "q"); q != nullptr && q->is_array()) {
        const auto& items = q->items();
        if (items.size() < 2) return text_failure("bad quotient");
        // Items after the second are ignored; a non-finite or non-number numerator reads as 0 and
        // denominator as 1.
        return FormulaExpr{FormulaExpr::Quotient{formula_tree::finite_number(items[0]).value_or(0.0),
                                                 formula_tree::finite_number(items[1]).value_or(1.0)}};
    }
    if (const JsonValue* c = formula_tree::member(value, "c")) {
        if (!c->is_array() || c->items().size() < 2) return text_failure("bad complex");
        // Same defaults: an unreadable part of the complex pair reads as 0.
        return FormulaExpr{FormulaExpr::Complex{formula_tree::finite_number(c->items()[0]).value_or(0.0),
                                                formula_tree::finite_number(c->items()[1]).value_or(0.0)}};
    }
    if (const JsonValue* s = formula_tree::member(value, "s")) {
        if (!s->is_string()) return text_failure("bad symbol");
        return formula_symbol(s->as_string());
    }
    if (const JsonValue* sum = formula_tree::member(value, "+")) {
        return FormulaExpr{FormulaExpr::Sum{TRY(formula_list_from_json(*sum))}};
    }
    if (const JsonValue* product = formula_tree::member(value, "*")) {
        return FormulaExpr{FormulaExpr::Product{TRY(formula_list_from_json(*product))}};
    }
    if (const JsonValue* power = formula_tree::member(value, "^")) {
        // Every item is parsed first, so a bad node among the dropped ones still fails the power.
        auto nodes = TRY(formula_list_from_json(*power));
        if (nodes.size() < 2) return text_failure("bad power");
        // Nodes before the last two are dropped.
        const std::size_t last = nodes.size() - 1;
        return formula_power(std::move(nodes[last - 1]), std::move(nodes[last]));
    }
    const JsonValue* function_name = formula_tree::member(value, "f");
    const JsonValue* arguments = formula_tree::member(value, "a");
    // Both "f" and "a" must be present; a node matching no key is refused.
    if (function_name == nullptr || arguments == nullptr) return text_failure("unknown expression node");
    return formula_tree::read_call(*function_name, *arguments);
}

TextResult<std::vector<FormulaExpr>> formula_list_from_json(const JsonValue& value) {
    if (!value.is_array()) return text_failure("bad list");
    return formula_list_from_values(value.items());
}

TextResult<std::vector<FormulaExpr>> formula_list_from_values(std::span<const JsonValue> values) {
    std::vector<FormulaExpr> nodes;
    nodes.reserve(values.size());
    // The first element that fails to parse ends the list with its failure; no partial list is
    // returned.
    for (const JsonValue& element : values) {
        nodes.push_back(TRY(formula_from_json(element)));
    }
    return nodes;
}

}  // namespace zv
