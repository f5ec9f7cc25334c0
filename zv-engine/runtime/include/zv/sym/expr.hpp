// Symbolic expression nodes in canonical form, as carried by Expr runtime
// values, and the small operations every symbolic routine shares: the
// canonical order, copying, splitting off a rational coefficient, listing
// symbol names and looking for a sub-expression.
//
// A node is immutable once built and shares its children by (non-atomic)
// reference counts, so an expression stays on the thread that built it. Only
// the canonical builders (zv/sym/canonical.hpp) make Sum, Product, Power and
// Apply nodes; structural equality of their results is equality of values.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/payload.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

// The variants in canonical order: an earlier variant sorts first.
enum class ExprTag : std::uint8_t {
    Number,
    Pi,
    EulerE,
    Symbol,
    Sum,
    Product,
    Power,
    Apply,
    ComplexInfinity,
    NaN,
};

// The one-byte code of a function application.
enum class FunctionId : std::uint8_t {
    Sin = 0, Cos = 1, Tan = 2, Sec = 3, Csc = 4, Cot = 5, Asin = 6, Acos = 7, Atan = 8,
    Sinh = 9, Cosh = 10, Tanh = 11, Exp = 12, Log = 13, Abs = 14,
};

struct Expr final : Payload {
    ExprTag tag = ExprTag::Number;
    ExactRational number;           // Number
    std::string name;               // Symbol
    std::vector<Ref<Expr>> args;    // Sum terms, Product factors, Power {base, exponent}, Apply {argument}
    FunctionId function = FunctionId::Sin;  // Apply
};

using ExprList = std::vector<Ref<Expr>>;

// The name the printer writes for a function ("sin", ..., "Abs").
std::string_view function_name(FunctionId f);

// Leaf nodes. These are the only nodes built outside the canonical builders.
Ref<Expr> number_expr(ExactRational q);
Ref<Expr> integer_expr(long n);
Ref<Expr> rational_expr(long numerator, long denominator);  // denominator > 0
Ref<Expr> symbol_expr(std::string name);
Ref<Expr> constant_expr(ExprTag tag);  // Pi, EulerE, ComplexInfinity or NaN

// A shared reference to the node behind a const reference (one more count).
Ref<Expr> share_expr(const Expr& e);
inline Ref<Expr> clone_expr(const Ref<Expr>& e) { return e; }

inline bool is_number(const Expr& e) { return e.tag == ExprTag::Number; }
inline bool is_number(const Expr& e, long n) { return e.tag == ExprTag::Number && e.number == n; }
inline bool is_integer_number(const Expr& e) { return e.tag == ExprTag::Number && rational_is_integer(e.number); }
inline bool is_apply_of(const Expr& e, FunctionId f) { return e.tag == ExprTag::Apply && e.function == f; }
inline bool is_undefined_or_infinite(const Expr& e) {
    return e.tag == ExprTag::ComplexInfinity || e.tag == ExprTag::NaN;
}
inline bool expr_is_zero_number(const Expr& e) { return is_number(e, 0); }

// The canonical order; Equal exactly when the trees are structurally equal.
Ordering compare_exprs(const Expr& a, const Expr& b);
inline bool exprs_same(const Expr& a, const Expr& b) { return compare_exprs(a, b) == Ordering::Equal; }

// e = coefficient * rest: a Product led by a Number gives that number and the
// other factors (the single one itself when two were there); a Number gives
// itself and 1; anything else gives 1 and e.
struct CoefficientSplit {
    ExactRational coefficient;
    Ref<Expr> rest;
};
CoefficientSplit split_coefficient(const Ref<Expr>& e);

// Appends every symbol name of e not yet in `names`, in first-seen order
// (depth first, children left to right).
void collect_symbols(const Expr& e, std::vector<std::string>& names);
std::vector<std::string> collect_symbols(const Expr& e);
bool has_no_symbols(const Expr& e);
// Whether a symbol of this name occurs in e.
bool expr_mentions(const Expr& e, std::string_view name);

// Whether t is e or occurs in it as a whole node (x + y is not found in
// x + y + z, whose children are x, y and z).
bool expr_contains(const Expr& e, const Expr& t);

// The number of nodes of the tree, shared children counted each time they
// occur, stopping early once `limit` is passed (the result is then limit + 1).
std::uint64_t expr_tree_size(const Expr& e, std::uint64_t limit);

}  // namespace zv
