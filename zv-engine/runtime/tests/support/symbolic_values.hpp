// Expression and polynomial values built by hand: the algebra that normally
// makes them is a separate module.
#pragma once

#include <zv/py/value.hpp>
#include <zv/sym/poly.hpp>

#include <vector>

namespace zv_test {

// An Expr node with the given tag and nothing else set.
inline zv::RuntimeValue expr_leaf(zv::ExprTag tag) {
    auto* e = new zv::Expr();
    e->tag = tag;
    return zv::RuntimeValue::adopt_payload(zv::ValueKind::Expr, e);
}

inline zv::RuntimeValue expr_number(long n) {
    auto* e = new zv::Expr();
    e->tag = zv::ExprTag::Number;
    e->number = n;
    return zv::RuntimeValue::adopt_payload(zv::ValueKind::Expr, e);
}

inline zv::RuntimeValue expr_symbol(const char* name) {
    auto* e = new zv::Expr();
    e->tag = zv::ExprTag::Symbol;
    e->name = name;
    return zv::RuntimeValue::adopt_payload(zv::ValueKind::Expr, e);
}

// The polynomial with these coefficients, lowest degree first.
inline zv::RuntimeValue poly(std::vector<long> coeffs, const char* generator = "x") {
    auto* p = new zv::Poly();
    for (long c : coeffs) p->coeffs.emplace_back(c);
    p->generator = generator;
    return zv::RuntimeValue::adopt_payload(zv::ValueKind::Poly, p);
}

}  // namespace zv_test
