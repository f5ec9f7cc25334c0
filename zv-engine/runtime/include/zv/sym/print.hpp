// Expression text: the repr and str form of Expr values, in the syntax the
// expression reader takes ("**" for powers, "sqrt(...)", function names).
// The terms of a sum are written in print order (highest total degree first,
// the constant after the other terms of degree 0), not in canonical order.
#pragma once

#include <zv/sym/expr.hpp>

#include <string>
#include <vector>

namespace zv {

std::string expr_to_text(const Expr& e);

// The total degree of a term: 1 for a symbol, the exponent of a power of a
// symbol to a number, the sum over a product's factors, 0 otherwise.
ExactRational term_degree(const Expr& term);

// Whether term a is printed before term b.
bool print_before(const Expr& a, const Expr& b);

// Sorts references to the terms of a sum into print order, stably.
void sort_terms_for_print(std::vector<const Expr*>& terms);

// The texts of the factors, in order, a Sum in parentheses.
void print_factors(const ExprList& factors, std::vector<std::string>& out);

}  // namespace zv
