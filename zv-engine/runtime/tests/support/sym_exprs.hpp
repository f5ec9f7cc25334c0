// Short builders of canonical expressions for the symbolic tests, so that a
// row reads like the algebra it stands for: add({x(), num(1)}),
// pow(sym("x"), half()), fn(FunctionId::Sin, pi()). Every node goes through
// the canonical builders, as in the system itself.
#pragma once

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/canonical.hpp>
#include <zv/sym/expr.hpp>
#include <zv/sym/operators.hpp>
#include <zv/sym/print.hpp>
#include <zv/symparse/expression_reader.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace zv_test {

using zv::Expr;
using zv::ExprList;
using zv::FunctionId;
using zv::Ref;

inline Ref<Expr> num(long n) { return zv::integer_expr(n); }
inline Ref<Expr> num(long n, long d) { return zv::rational_expr(n, d); }
inline Ref<Expr> half() { return zv::rational_expr(1, 2); }
inline Ref<Expr> sym(const char* name) { return zv::symbol_expr(name); }
inline Ref<Expr> x() { return zv::symbol_expr("x"); }
inline Ref<Expr> y() { return zv::symbol_expr("y"); }
inline Ref<Expr> pi() { return zv::constant_expr(zv::ExprTag::Pi); }
inline Ref<Expr> E() { return zv::constant_expr(zv::ExprTag::EulerE); }
inline Ref<Expr> zoo() { return zv::constant_expr(zv::ExprTag::ComplexInfinity); }
inline Ref<Expr> nan_expr() { return zv::constant_expr(zv::ExprTag::NaN); }
inline Ref<Expr> add(ExprList terms) { return zv::make_sum(std::move(terms)); }
inline Ref<Expr> mul(ExprList factors) { return zv::make_product(std::move(factors)); }
inline Ref<Expr> pow(Ref<Expr> b, Ref<Expr> e) { return zv::make_power(std::move(b), std::move(e)); }
inline Ref<Expr> fn(FunctionId f, Ref<Expr> a) { return zv::apply_function(f, std::move(a)); }
inline Ref<Expr> neg(Ref<Expr> a) { return zv::negate_expr(std::move(a)); }

inline std::string text(const Ref<Expr>& e) { return zv::expr_to_text(*e); }

// The expression a text reads as; a failed reading fails the test.
inline Ref<Expr> read(std::string_view source) {
    zv::TextResult<Ref<Expr>> e = zv::read_expression_text(source);
    EXPECT_TRUE(e.has_value()) << "reading '" << source << "': " << (e ? "" : e.error());
    return e ? *e : zv::constant_expr(zv::ExprTag::NaN);
}

// The Expr value a text reads as.
inline zv::RuntimeValue expr_of_text(std::string_view source) { return zv::expr_value(read(source)); }

// Whether two expressions are the same canonical tree, with both texts shown.
inline ::testing::AssertionResult same_tree(const Ref<Expr>& got, const Ref<Expr>& expected) {
    if (zv::exprs_same(*got, *expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "gave " << text(got) << ", expected " << text(expected);
}

}  // namespace zv_test
