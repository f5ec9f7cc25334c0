// Symbolic expression nodes and polynomials over the rationals, as carried
// by Expr and Poly runtime values. Nodes are immutable and shared.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/payload.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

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

struct Poly final : Payload {
    std::vector<ExactRational> coeffs;  // lowest degree first, no trailing zero
    std::string generator;
    // Present only for a polynomial with irrational coefficients.
    std::vector<Ref<Expr>> expr_coeffs;
    bool has_expr_coeffs = false;
};

inline bool expr_is_zero_number(const Expr& e) { return e.tag == ExprTag::Number && e.number == 0; }
inline bool poly_is_zero(const Poly& p) { return p.coeffs.empty() && (!p.has_expr_coeffs || p.expr_coeffs.empty()); }

}  // namespace zv
